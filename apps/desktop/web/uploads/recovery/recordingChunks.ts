import { createLogger } from '../../core/logger'
import { useUploadRecoveryStore, type PendingSession } from '../../core/stores'
import { markRecordingInProgress } from './recordingsInProgress'
import { putRecoveryChunk } from './recoveryCache'

export type RecordingKind = 'audio' | 'screen'

const kinds = {
  audio: {
    filename: 'recording.webm',
    untitled: 'Untitled recording',
    failure: 'Failed to cache recording chunk',
    logger: createLogger('RecordPage'),
  },
  screen: {
    filename: 'screen-recording.webm',
    untitled: 'Untitled screen recording',
    failure: 'Failed to cache screen recording chunk:',
    logger: createLogger('ScreenRecordPage'),
  },
} as const

export interface RecordingChunk {
  kind: RecordingKind
  recoveryId: string
  /** From 0, one a second. */
  chunkIndex: number
  chunk: Blob
  mimeType: string
  /** The title typed so far. */
  title: string
}

/** The pending entry of a recording once this chunk is cached. */
export function pendingEntryForChunk(
  previous: PendingSession | undefined,
  chunk: RecordingChunk,
  now: number,
): PendingSession {
  const kind = kinds[chunk.kind]
  return {
    recoveryId: chunk.recoveryId,
    type: 'recording',
    title: chunk.title.trim() || kind.untitled,
    filename: kind.filename,
    mimeType: chunk.mimeType,
    durationMs: (chunk.chunkIndex + 1) * 1000,
    blobSizeBytes: (previous?.blobSizeBytes ?? 0) + chunk.chunk.size,
    createdAt: previous?.createdAt ?? now,
  }
}

/**
 * Caches a recorder's chunk without waiting for it and brings the recording's entry up to
 * date, so that a recording cut off at any moment keeps every chunk cached so far.
 */
export function cacheRecordingChunk(chunk: RecordingChunk): void {
  const kind = kinds[chunk.kind]
  markRecordingInProgress(chunk.recoveryId)
  putRecoveryChunk(chunk.recoveryId, chunk.chunkIndex, chunk.chunk).catch((error: unknown) =>
    kind.logger.warn(kind.failure, error),
  )
  const store = useUploadRecoveryStore.getState()
  const previous = store.pendingSessions.find((entry) => entry.recoveryId === chunk.recoveryId)
  store.removePendingSession(chunk.recoveryId)
  store.addPendingSession(pendingEntryForChunk(previous, chunk, Date.now()))
}
