import { createLogger } from '../../core/logger'
import { useUploadRecoveryStore } from '../../core/stores'
import { useSessionStore, createBookmarksBatch } from '../../sessions'
import { clearRecordingRecovery, fixWebmDuration, uploadFileWithRecovery } from '../../uploads'

const log = createLogger('ScreenRecordPage')

export const screenRecordingFilename = 'screen-recording.webm'

export function screenRecordingRecoveryId(newId: () => string = () => crypto.randomUUID()): string {
  return `screen-recording-${newId()}`
}

export interface ScreenSaveRequest {
  recoveryId: string
  title: string
  blob: Blob
  durationMs: number
  onProgress: (current: number, total: number) => void
  bookmarkTimestamps: readonly number[]
}

/**
 * The recording becomes a new session: its chunk cache goes, the file is uploaded while
 * cached under an entry of its own, then its bookmarks follow. A failed batch of bookmarks
 * only warns: the session exists by then. Rejects when the upload fails.
 */
export async function saveScreenRecording(
  request: ScreenSaveRequest,
): Promise<{ uploadId: string; bookmarksSaved: boolean }> {
  // The recorders write no duration of their own: the file carries the one measured.
  const blob = request.durationMs > 0 ? await fixWebmDuration(request.blob, request.durationMs) : request.blob
  const file = new File([blob], screenRecordingFilename, { type: request.blob.type })
  const actions = useUploadRecoveryStore.getState()
  const uploadId = await uploadFileWithRecovery(
    {
      file,
      title: request.title,
      filename: screenRecordingFilename,
      durationMs: request.durationMs,
      onProgress: request.onProgress,
    },
    { addPendingSession: actions.addPendingSession, removePendingSession: actions.removePendingSession },
    { recordingRecoveryId: request.recoveryId, resumedFromRecoveryId: null },
  )
  let bookmarksSaved = true
  if (request.bookmarkTimestamps.length > 0) {
    try {
      await createBookmarksBatch(uploadId, request.bookmarkTimestamps)
    } catch (error) {
      log.warn('Recording saved but bookmarks could not be persisted', error)
      bookmarksSaved = false
    }
  }
  useSessionStore.getState().reset()
  return { uploadId, bookmarksSaved }
}

/** Drops what this page cached of a recording it no longer holds. */
export function dropScreenRecordingCache(recoveryId: string): Promise<void> {
  return clearRecordingRecovery({ recordingRecoveryId: recoveryId, resumedFromRecoveryId: null })
}
