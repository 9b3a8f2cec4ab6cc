import type { Podium } from '../../core/records'
import { isPodiumBusy } from '../api/podiumApi'

export const watchdogPollMs = 10_000
export const postStopPollLimit = 18
export const offlineThreshold = 2
export const endedThreshold = 2

export type PodiumVerdict = 'offline' | 'preempted' | 'ended' | 'ok'

/** What one state of the podium says about the page's recording; the first matching rule wins. */
export function classifyPodiumState(podium: Podium, recordingId: string | null, seenLive: boolean): PodiumVerdict {
  if (!podium.isOnline) return 'offline'
  if (isPodiumBusy(podium)) {
    // Another session (or one whose id is kept from us) runs on the podium.
    if (podium.activeSession && podium.activeSession.sessionId !== recordingId) return 'preempted'
    return 'ok'
  }
  if (podium.status === 'standby' && !podium.activeSession && seenLive) return 'ended'
  return 'ok'
}

export type PodiumDeviceError = NonNullable<Podium['deviceError']>

export type WatchdogAlert =
  | { kind: 'deviceError'; deviceError: PodiumDeviceError }
  | { kind: 'preempted' }
  | { kind: 'endedExternally'; deviceError: PodiumDeviceError | null }

/** The podium's device error when it concerns this recording. */
export function deviceErrorOf(podium: Podium, recordingId: string): PodiumDeviceError | null {
  const error = podium.deviceError
  return error && error.sessionId === recordingId ? error : null
}
