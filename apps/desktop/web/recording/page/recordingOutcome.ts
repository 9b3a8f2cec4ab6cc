import { createLogger } from '../../core/logger'
import { useActiveRecordingStore, useUploadRecoveryStore } from '../../core/stores'
import { useSessionStore, moveSessionToFolder, createBookmarksBatch } from '../../sessions'
import {
  clearRecordingRecovery,
  fixWebmDuration,
  uploadRecordingWithRecovery,
  uploadSupplementary,
} from '../../uploads'
import { clearRecordingBookmarks } from '../bookmarks/recordingBookmarks'
import { resetRecordingHandoff } from '../handoff/recordingHandoff'
import type { RecordingSaveExtras } from '../view/recordingViewProps'

const log = createLogger('RecordPage')

/** A part of the save that can fail after the session exists. */
export type SavePart = 'bookmarks' | 'slides' | 'folder'

export type SaveOutcome =
  | { saved: false; error: unknown }
  | { saved: true; sessionId: string; uploadId: string; filedInto: string | null; failedParts: SavePart[] }

export interface SaveRequest {
  localSessionId: string
  recoveryId: string
  /** The cached recording this page was opened to recover, if any. */
  recoverId?: string
  folderId?: string
  title: string
  audioBlob: Blob
  durationMs: number
  onProgress: (partsDone: number, partsTotal: number) => void
  extras: RecordingSaveExtras
}

/** The window no longer holds a recording in the background. */
function releaseBackgroundRecording(): void {
  resetRecordingHandoff()
  useActiveRecordingStore.getState().deactivate()
}

/**
 * Turns the recording into a session: upload (the recording stays recoverable until it
 * completes), then its bookmarks, slides and folder. Those three only warn: the session
 * exists by then, and the outcome names each part that failed.
 */
export async function saveRecordedSession(request: SaveRequest): Promise<SaveOutcome> {
  const { localSessionId, title, durationMs, extras } = request
  releaseBackgroundRecording()
  let sessionId: string
  let uploadId: string
  try {
    // The recorders write no duration of their own: the file carries the one measured.
    const audioBlob = durationMs > 0 ? await fixWebmDuration(request.audioBlob, durationMs) : request.audioBlob
    const recoveryActions = useUploadRecoveryStore.getState()
    ;({ sessionId, uploadId } = await uploadRecordingWithRecovery(
      { localSessionId, title, audioBlob, durationMs, onProgress: request.onProgress },
      {
        addPendingSession: recoveryActions.addPendingSession,
        removePendingSession: recoveryActions.removePendingSession,
      },
      { recordingRecoveryId: request.recoveryId, resumedFromRecoveryId: request.recoverId ?? null },
    ))
  } catch (error) {
    log.warn('Failed to save recording', error)
    return { saved: false, error }
  }

  const failedParts: SavePart[] = []
  if (extras.bookmarkTimestamps.length > 0) {
    try {
      await createBookmarksBatch(uploadId, extras.bookmarkTimestamps)
      clearRecordingBookmarks(localSessionId)
    } catch (error) {
      log.warn('Recording saved but bookmarks could not be persisted', error)
      failedParts.push('bookmarks')
    }
  } else {
    clearRecordingBookmarks(localSessionId)
  }

  for (const file of extras.supplementaryFiles) {
    try {
      await uploadSupplementary({ sessionId, file, onProgress: () => {} })
    } catch (error) {
      log.warn(`Recording saved but "${file.name}" could not be uploaded`, error)
      if (!failedParts.includes('slides')) failedParts.push('slides')
    }
  }

  let filedInto: string | null = null
  if (request.folderId) {
    try {
      await moveSessionToFolder(sessionId, request.folderId)
      filedInto = request.folderId
    } catch (error) {
      log.warn('Recording saved but could not be filed into folder', error)
      failedParts.push('folder')
    }
  }

  useSessionStore.getState().reset()
  return { saved: true, sessionId, uploadId, filedInto, failedParts }
}

/** Throws the recording away for good: its chunks and entry (and a recovered one's) are gone once this settles. */
export async function discardRecordedSession(
  localSessionId: string,
  recoveryId: string,
  recoverId?: string,
): Promise<void> {
  releaseBackgroundRecording()
  clearRecordingBookmarks(localSessionId)
  await clearRecordingRecovery({ recordingRecoveryId: recoveryId, resumedFromRecoveryId: recoverId ?? null })
}
