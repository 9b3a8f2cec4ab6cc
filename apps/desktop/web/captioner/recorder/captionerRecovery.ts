import { useUploadRecoveryStore, type PendingSession } from '../../core/stores'
import { deleteRecoveryEntry, getRecoveryChunks } from '../../uploads'

// A captioner's recording is cached chunk by chunk as it is made, under "captioner-" and
// the session id, with a pending entry that the note-taker dashboard offers to upload.

export const captionerRecoveryPrefix = 'captioner-'
export const captionerFilename = 'captioner-session.webm'

export function captionerRecoveryId(sessionId: string): string {
  return captionerRecoveryPrefix + sessionId
}

/** The entries of a session's recordings still waiting on this device, oldest first. */
export function pendingCaptionerEntries(sessionId: string, list = useUploadRecoveryStore.getState().pendingSessions) {
  return list.filter((entry) => entry.type === 'captioner-session' && entry.localSessionId === sessionId)
}

/**
 * Where a new recording of the session is cached: the session's own id, unless an earlier
 * recording not yet uploaded (or cut off before it was listed) still holds it; then one of
 * its own, so nothing already cached is ever written over.
 */
export async function freshCaptionerRecoveryId(sessionId: string): Promise<string> {
  const id = captionerRecoveryId(sessionId)
  const listed = useUploadRecoveryStore.getState().pendingSessions.some((entry) => entry.recoveryId === id)
  if (!listed && (await getRecoveryChunks(id)).length === 0) return id
  return uniqueCaptionerRecoveryId(sessionId)
}

/** An id of the session's that nothing cached can hold yet. */
export function uniqueCaptionerRecoveryId(sessionId: string): string {
  return `${captionerRecoveryId(sessionId)}-${crypto.randomUUID()}`
}

export interface CaptionerEntryFields {
  recoveryId: string
  sessionId: string
  title: string
  mimeType: string
  durationMs: number
  blobSizeBytes: number
}

/** Adds or updates the recording's pending entry, keeping when it was first listed. */
export function listCaptionerRecording(fields: CaptionerEntryFields): void {
  const store = useUploadRecoveryStore.getState()
  const previous = store.pendingSessions.find((entry) => entry.recoveryId === fields.recoveryId)
  const entry: PendingSession = {
    recoveryId: fields.recoveryId,
    type: 'captioner-session',
    title: fields.title,
    filename: captionerFilename,
    mimeType: fields.mimeType,
    durationMs: fields.durationMs,
    blobSizeBytes: fields.blobSizeBytes,
    createdAt: previous?.createdAt ?? Date.now(),
    localSessionId: fields.sessionId,
  }
  store.addPendingSession(entry)
}

/** Forgets a take that never became a session's recording (its start failed at once). */
export async function deleteAbandonedTake(recoveryId: string): Promise<void> {
  useUploadRecoveryStore.getState().removePendingSession(recoveryId)
  await deleteRecoveryEntry(recoveryId).catch(() => {})
}
