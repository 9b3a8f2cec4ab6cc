import { useUploadRecoveryStore } from '../../core/stores'
import { getRecoveryBlob } from '../../uploads'
import type { RecoveredRecording } from '../engine/recordingTypes'

export type RecoveryLookup =
  | { outcome: 'found'; recording: RecoveredRecording }
  | { outcome: 'no-entry' }
  | { outcome: 'no-data' }
  | { outcome: 'unreadable'; error: unknown }

/** Seconds of a cached recording whose entry has no duration, from its size (about 6 kB a second). */
export function durationSecondsOf(durationMs: number | null | undefined, blobSize: number): number {
  return durationMs ? Math.round(durationMs / 1000) : Math.round(blobSize / 6000)
}

/** The recording cached under `recoveryId`; an entry whose bytes are gone is removed. */
export async function loadRecoveredRecording(recoveryId: string): Promise<RecoveryLookup> {
  const store = useUploadRecoveryStore.getState()
  const entry = store.pendingSessions.find((pending) => pending.recoveryId === recoveryId)
  if (!entry) return { outcome: 'no-entry' }
  let cached: Blob | null
  try {
    cached = await getRecoveryBlob(recoveryId)
  } catch (error) {
    // Left in place: the recovery page may still read it later.
    return { outcome: 'unreadable', error }
  }
  if (!cached) {
    useUploadRecoveryStore.getState().removePendingSession(recoveryId)
    return { outcome: 'no-data' }
  }
  const blob = cached.type ? cached : new Blob([cached], { type: entry.mimeType })
  return {
    outcome: 'found',
    recording: { blob, title: entry.title, durationSeconds: durationSecondsOf(entry.durationMs, blob.size) },
  }
}
