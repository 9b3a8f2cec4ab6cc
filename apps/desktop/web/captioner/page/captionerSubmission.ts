import { createLogger } from '../../core/logger'
import { useUploadRecoveryStore, type PendingSession } from '../../core/stores'
import { deleteRecoveryEntry, getRecoveryBlob, putRecoveryBlob, uploadInstantSession } from '../../uploads'
import { listCaptionerRecording } from '../recorder/captionerRecovery'
import type { CaptionerRecording } from '../recorder/useCaptionerRecorder'

const log = createLogger('CaptionerPage')

export type UploadProgress = (current: number, total: number) => void

/** The booking's name, or "Live Caption — " and today's date (14 Dec 2026). */
export function submissionTitle(bookingName: string | null | undefined, now = new Date()): string {
  const name = bookingName?.trim() ?? ''
  if (name !== '') return name
  const date = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short', year: 'numeric' }).format(now)
  return `Live Caption — ${date}`
}

async function dropCached(recoveryId: string): Promise<void> {
  try {
    await deleteRecoveryEntry(recoveryId)
  } catch (error) {
    log.warn('Failed to delete the uploaded captioner recording from the recovery cache', error)
  }
  useUploadRecoveryStore.getState().removePendingSession(recoveryId)
}

/**
 * Makes sure the whole recording is cached before the upload: when a chunk could not be
 * kept, the whole recording is cached under an id of its own and only then the partial
 * copy let go. Gives the id the recording is cached under (the old one when caching fails:
 * the upload still goes ahead from memory).
 */
async function cacheWhole(sessionId: string, title: string, recording: CaptionerRecording): Promise<string> {
  if (recording.cachedWhole) return recording.recoveryId
  const wholeId = `${recording.recoveryId}-whole`
  try {
    await putRecoveryBlob(wholeId, recording.audioBlob)
  } catch (error) {
    log.warn('Failed to cache the whole captioner recording', error)
    return recording.recoveryId
  }
  listCaptionerRecording({
    recoveryId: wholeId,
    sessionId,
    title,
    mimeType: recording.mimeType,
    durationMs: recording.durationMs,
    blobSizeBytes: recording.audioBlob.size,
  })
  await dropCached(recording.recoveryId)
  return wholeId
}

export interface SubmitInput {
  sessionId: string
  title: string
  recording: CaptionerRecording
  onProgress: UploadProgress
  /** Told where the recording waits, before the upload begins. */
  onCached: (recoveryId: string) => void
}

/**
 * The session's audio becomes its instant-session upload: the live session's id is the new
 * session's, so a second attempt attaches to the same session. The cached copy goes only
 * once the upload has completed.
 */
export async function submitCaptionerRecording({
  sessionId,
  title,
  recording,
  onProgress,
  onCached,
}: SubmitInput): Promise<void> {
  const recoveryId = await cacheWhole(sessionId, title, recording)
  listCaptionerRecording({
    recoveryId,
    sessionId,
    title,
    mimeType: recording.mimeType,
    durationMs: recording.durationMs,
    blobSizeBytes: recording.audioBlob.size,
  })
  onCached(recoveryId)
  onProgress(0, 0)
  await uploadInstantSession({
    localSessionId: sessionId,
    title,
    audioBlob: recording.audioBlob,
    durationMs: recording.durationMs,
    onProgress,
  })
  await dropCached(recoveryId)
}

export interface CachedUploadInput {
  sessionId: string
  recoveryId: string
  audioBlob: Blob
  /** The recording's pending entry, when there still is one. */
  entry: PendingSession | undefined
  fallbackTitle: string
  fallbackDurationMs?: number
  onProgress?: UploadProgress
}

/** Uploads a recording read back from the cache; the cached copy goes only once the upload has completed. */
export async function uploadCachedRecording({
  sessionId,
  recoveryId,
  audioBlob,
  entry,
  fallbackTitle,
  fallbackDurationMs = 0,
  onProgress,
}: CachedUploadInput): Promise<void> {
  onProgress?.(0, 0)
  await uploadInstantSession({
    localSessionId: entry?.localSessionId ?? sessionId,
    title: entry?.title || fallbackTitle,
    audioBlob: new Blob([audioBlob], { type: entry?.mimeType || audioBlob.type || 'audio/webm' }),
    durationMs: entry?.durationMs ?? fallbackDurationMs,
    ...(onProgress ? { onProgress } : {}),
  })
  await dropCached(recoveryId)
}

export function pendingEntry(recoveryId: string): PendingSession | undefined {
  return useUploadRecoveryStore.getState().pendingSessions.find((pending) => pending.recoveryId === recoveryId)
}

export interface RetryInput {
  sessionId: string
  recoveryId: string
  /** The title when the pending entry is gone. */
  fallbackTitle: string
  /** The recording still in memory, when the page holds it. */
  inMemory?: CaptionerRecording | null
  onProgress?: UploadProgress
}

/**
 * The captioner page's retry: the recording still in memory, which is whole, else the cached
 * copy; a cache that cannot be read is only a copy less.
 */
export async function retryCaptionerUpload({
  sessionId,
  recoveryId,
  fallbackTitle,
  inMemory,
  onProgress,
}: RetryInput): Promise<void> {
  let audioBlob = inMemory?.audioBlob ?? null
  if (!audioBlob) {
    try {
      audioBlob = await getRecoveryBlob(recoveryId)
    } catch (error) {
      log.warn('Failed to read the captioner recording from the recovery cache', error)
    }
  }
  if (!audioBlob) throw new Error('Recovery blob not found in IndexedDB')
  await uploadCachedRecording({
    sessionId,
    recoveryId,
    audioBlob,
    entry: pendingEntry(recoveryId),
    fallbackTitle,
    fallbackDurationMs: inMemory?.durationMs ?? 0,
    ...(onProgress ? { onProgress } : {}),
  })
}
