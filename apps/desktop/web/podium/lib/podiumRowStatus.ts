import { podiumPermissionProblem, type Podium } from '../../core/records'
import { isPodiumBusy } from '../api/podiumApi'

export type PodiumRowStatus = 'recording' | 'paused' | 'needsAttention' | 'online' | 'offline'
export type StatusColour = 'warning' | 'error' | 'success'

/** What a podium's row says: busy first, then a device that cannot record, then reachability. */
export function podiumRowStatus(podium: Podium): PodiumRowStatus {
  if (isPodiumBusy(podium)) return podium.status === 'paused' ? 'paused' : 'recording'
  if (podium.isOnline && podiumPermissionProblem(podium)) return 'needsAttention'
  return podium.isOnline ? 'online' : 'offline'
}

export const rowStatusColour: Record<PodiumRowStatus, StatusColour> = {
  recording: 'warning',
  paused: 'warning',
  needsAttention: 'error',
  online: 'success',
  offline: 'error',
}
