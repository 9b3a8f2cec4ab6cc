import type { PendingSession } from '../../core/stores'
import { uploadFile, uploadRecording } from '../api/uploadFlows'
import type { UploadProgress } from '../api/uploadRecords'
import { fixWebmDuration } from './fixWebmDuration'
import { getRecoveryBlob } from './recoveryCache'

/** What a recovery came to: the upload completed, or the cache no longer held the bytes. */
export type RecoveryOutcome = 'uploaded' | 'missing'

/** About six bytes a millisecond: a duration for a cached entry that never learnt its own. */
export function estimatedDurationMs(entry: PendingSession, byteCount: number): number {
  return entry.durationMs ?? Math.round(byteCount / 6)
}

/**
 * Uploads a cached entry again through the plain flows; its bytes and entry stay until the
 * caller has seen the upload complete. A recording keeps its own type: joined chunks carry
 * none, so the entry's is put back, and a screen recording goes up as a video.
 */
export async function recoverPendingSession(
  entry: PendingSession,
  onProgress: UploadProgress,
): Promise<RecoveryOutcome> {
  const cached = await getRecoveryBlob(entry.recoveryId)
  if (cached === null) return 'missing'
  const durationMs = estimatedDurationMs(entry, cached.size)
  if (entry.type === 'recording') {
    // A recording that never knew its type is audio, as the recording flow takes it.
    const mimeType = entry.mimeType || cached.type || 'audio/webm'
    const fixed = await fixWebmDuration(
      mimeType === cached.type ? cached : new Blob([cached], { type: mimeType }),
      durationMs,
    )
    if (mimeType.startsWith('video/')) {
      const file = new File([fixed], entry.filename, { type: mimeType })
      await uploadFile({ file, title: entry.title, filename: entry.filename, durationMs, onProgress })
    } else {
      await uploadRecording({
        localSessionId: crypto.randomUUID(),
        title: entry.title,
        audioBlob: fixed,
        durationMs,
        onProgress,
      })
    }
    return 'uploaded'
  }
  const file = new File([cached], entry.filename, { type: entry.mimeType })
  await uploadFile({
    file,
    title: entry.title,
    filename: entry.filename,
    durationMs: entry.durationMs ?? null,
    onProgress,
  })
  return 'uploaded'
}
