import { useActiveRecordingStore } from '../../core/stores'
import { getRecordingHandoff } from '../handoff/recordingHandoff'

export interface RecordingIds {
  localSessionId: string
  /** Where this recording's chunks are cached: "recording-" and the local session id. */
  recoveryId: string
}

export function recordingRecoveryId(localSessionId: string): string {
  return `recording-${localSessionId}`
}

/** Ids that no recording has used. */
export function newRecordingIds(newId: () => string = () => crypto.randomUUID()): RecordingIds {
  const localSessionId = newId()
  return { localSessionId, recoveryId: recordingRecoveryId(localSessionId) }
}

/**
 * A page that takes over a parked recording goes on under that recording's ids, so its
 * chunks, bookmarks and notes room stay under one name; any other page starts a new one.
 */
export function idsForNewPage(newId: () => string = () => crypto.randomUUID()): RecordingIds {
  const active = useActiveRecordingStore.getState()
  const parked = getRecordingHandoff().mediaRecorder !== null
  if (!parked || !active.isActive || !active.localSessionId) return newRecordingIds(newId)
  return { localSessionId: active.localSessionId, recoveryId: recordingRecoveryId(active.localSessionId) }
}
