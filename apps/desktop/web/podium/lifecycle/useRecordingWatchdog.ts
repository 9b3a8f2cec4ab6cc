import { useEffect, useRef, useState } from 'react'
import { createLogger } from '../../core/logger'
import type { Podium } from '../../core/records'
import { getPodium, isPodiumBusy } from '../api/podiumApi'
import {
  classifyPodiumState,
  deviceErrorOf,
  endedThreshold,
  offlineThreshold,
  postStopPollLimit,
  watchdogPollMs,
  type WatchdogAlert,
} from './watchdogRules'

const log = createLogger('useRecordingWatchdog')

export interface RecordingWatchdogInput {
  podiumId: string | null
  recordingId: string | null
  onAlert: (alert: WatchdogAlert) => void
  /** The podium's look at this recording: paused or not, with when that look was asked for (epoch ms). */
  onPausedState?: (paused: boolean, askedAt: number) => void
}

interface Target {
  podiumId: string
  recordingId: string
}

/**
 * Watches the podium while the page has a recording: every 10 s (one poll at a time) it asks
 * for the podium's state and raises an alert when the podium is taken over, stops recording
 * by itself, or reports a new device error about this recording; two offline answers in a
 * row set `podiumOffline`; each look at the recording tells whether it is paused. Once the recording is gone it keeps asking about device errors
 * for three minutes (18 polls).
 */
export function useRecordingWatchdog({ podiumId, recordingId, onAlert, onPausedState }: RecordingWatchdogInput) {
  const [podiumOffline, setPodiumOffline] = useState(false)
  const onAlertRef = useRef(onAlert)
  onAlertRef.current = onAlert
  const onPausedStateRef = useRef(onPausedState)
  onPausedStateRef.current = onPausedState
  const seenLive = useRef(false)
  const target = useRef<Target | null>(null)
  const lastDeviceErrorAt = useRef<string | null>(null)

  useEffect(() => {
    let cancelled = false
    let timer: ReturnType<typeof setTimeout> | null = null
    let request: AbortController | null = null
    const alert = (value: WatchdogAlert) => onAlertRef.current(value)
    const ask = async (id: string): Promise<Podium> => {
      const controller = new AbortController()
      request = controller
      try {
        return await getPodium(id, { signal: controller.signal })
      } finally {
        if (request === controller) request = null
      }
    }
    const newDeviceError = (podium: Podium, recording: string) => {
      const error = deviceErrorOf(podium, recording)
      if (!error || error.at === lastDeviceErrorAt.current) return null
      lastDeviceErrorAt.current = error.at
      return error
    }
    const stop = () => {
      cancelled = true
      if (timer !== null) clearTimeout(timer)
      request?.abort()
    }

    if (podiumId && recordingId) {
      if (target.current?.recordingId !== recordingId) lastDeviceErrorAt.current = null
      target.current = { podiumId, recordingId }
      let offlineCount = 0
      let endedCount = 0
      const alerted = { preempted: false, ended: false }

      const evaluate = (podium: Podium, askedAt: number) => {
        const verdict = classifyPodiumState(podium, recordingId, seenLive.current)
        if (verdict === 'ok' && isPodiumBusy(podium)) {
          seenLive.current = true
          if (podium.activeSession?.sessionId === recordingId)
            onPausedStateRef.current?.(podium.status === 'paused', askedAt)
        }
        if (verdict === 'offline') {
          offlineCount += 1
          if (offlineCount >= offlineThreshold) setPodiumOffline(true)
          endedCount = 0
          return
        }
        offlineCount = 0
        setPodiumOffline(false)
        const deviceError = newDeviceError(podium, recordingId)
        if (deviceError) alert({ kind: 'deviceError', deviceError })
        if (verdict === 'preempted' && !alerted.preempted) {
          alerted.preempted = true
          alert({ kind: 'preempted' })
          return
        }
        if (verdict === 'ended') {
          endedCount += 1
          if (endedCount >= endedThreshold && !alerted.ended) {
            alerted.ended = true
            alert({ kind: 'endedExternally', deviceError: deviceErrorOf(podium, recordingId) })
          }
          return
        }
        endedCount = 0
      }
      const poll = async () => {
        try {
          const askedAt = Date.now()
          const podium = await ask(podiumId)
          if (cancelled) return
          evaluate(podium, askedAt)
        } catch (error) {
          if (cancelled) return
          log.warn('Watchdog poll failed', error)
        }
        if (!cancelled) timer = setTimeout(() => void poll(), watchdogPollMs)
      }
      timer = setTimeout(() => void poll(), watchdogPollMs)
      return () => {
        stop()
        seenLive.current = false
        setPodiumOffline(false)
      }
    }

    seenLive.current = false
    setPodiumOffline(false)
    const ended = target.current
    target.current = null
    if (!ended) return stop
    let polls = 0
    const poll = async () => {
      polls += 1
      try {
        const podium = await ask(ended.podiumId)
        if (cancelled) return
        const deviceError = newDeviceError(podium, ended.recordingId)
        if (deviceError) alert({ kind: 'deviceError', deviceError })
      } catch (error) {
        if (cancelled) return
        log.warn('Post-stop grace poll failed', error)
      }
      if (!cancelled && polls < postStopPollLimit) timer = setTimeout(() => void poll(), watchdogPollMs)
    }
    timer = setTimeout(() => void poll(), watchdogPollMs)
    return stop
  }, [podiumId, recordingId])

  return {
    podiumOffline,
    markSeenLive: () => {
      seenLive.current = true
    },
  }
}
