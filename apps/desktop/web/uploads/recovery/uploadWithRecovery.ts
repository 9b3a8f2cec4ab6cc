import { createLogger } from '../../core/logger'
import type { PendingSession } from '../../core/stores'
import { uploadFile, uploadRecording } from '../api/uploadFlows'
import type { FileUploadInput, RecordingUploadInput, RecordingUploadResult } from '../api/uploadRecords'
import { clearRecordingRecovery } from './clearRecordingRecovery'
import type { PendingSessionActions, RecordingRecoveryIds } from './pendingSessionActions'
import { forgetRecordingInProgress } from './recordingsInProgress'
import { deleteRecoveryEntry, putRecoveryBlob } from './recoveryCache'

const log = createLogger('UploadRecovery')

interface ProtectedUpload<T> {
  bytes: Blob
  entry: PendingSession
  cacheFailure: string
  upload: () => Promise<T>
  actions: PendingSessionActions
  replaces: RecordingRecoveryIds | undefined
}

/**
 * The bytes are cached whole and listed before the upload starts, and only then does the
 * copy they replace (a recording's chunks) go; nothing is deleted before it is safe elsewhere.
 */
async function uploadProtected<T>({
  bytes,
  entry,
  cacheFailure,
  upload,
  actions,
  replaces,
}: ProtectedUpload<T>): Promise<T> {
  try {
    await putRecoveryBlob(entry.recoveryId, bytes)
  } catch (error) {
    log.warn(cacheFailure, error)
    // The chunks stay the recoverable copy until the server holds the whole file.
    try {
      const result = await upload()
      if (replaces) await clearRecordingRecovery(replaces)
      return result
    } catch (failure) {
      if (replaces) forgetRecordingInProgress(replaces.recordingRecoveryId)
      throw failure
    }
  }
  actions.addPendingSession(entry)
  if (replaces) await clearRecordingRecovery(replaces)
  const result = await upload()
  await deleteRecoveryEntry(entry.recoveryId).catch(() => {})
  actions.removePendingSession(entry.recoveryId)
  return result
}

/**
 * Uploads a finished recording, kept in the recovery cache until the upload completes.
 * `replaces` names the chunks it was recorded in (and the recovery it continued): they are
 * dropped once the whole recording is cached and listed, or once the upload completes when
 * it could not be cached. When the upload fails, the recording stays on the recovery page.
 */
export function uploadRecordingWithRecovery(
  input: RecordingUploadInput,
  actions: PendingSessionActions,
  replaces?: RecordingRecoveryIds,
): Promise<RecordingUploadResult> {
  const bytes = input.audioBlob
  return uploadProtected({
    bytes,
    entry: {
      recoveryId: crypto.randomUUID(),
      type: 'recording',
      title: input.title,
      filename: 'recording.webm',
      mimeType: bytes.type || 'audio/webm',
      durationMs: input.durationMs,
      blobSizeBytes: bytes.size,
      createdAt: Date.now(),
    },
    cacheFailure: 'Failed to cache recording for recovery, uploading without recovery',
    upload: () => uploadRecording(input),
    actions,
    replaces,
  })
}

/** Uploads a file as a new session, kept in the recovery cache until the upload completes. */
export function uploadFileWithRecovery(
  input: FileUploadInput,
  actions: PendingSessionActions,
  replaces?: RecordingRecoveryIds,
): Promise<string> {
  const { file } = input
  return uploadProtected({
    bytes: file,
    entry: {
      recoveryId: crypto.randomUUID(),
      type: 'file-upload',
      title: input.title,
      filename: input.filename,
      mimeType: file.type || 'application/octet-stream',
      durationMs: input.durationMs,
      blobSizeBytes: file.size,
      createdAt: Date.now(),
    },
    cacheFailure: 'Failed to cache file for recovery, uploading without recovery',
    upload: () => uploadFile(input),
    actions,
    replaces,
  })
}
