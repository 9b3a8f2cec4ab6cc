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
 * Caches a recorder's chunk and only then counts it in the recording's entry, so that a
 * recording cut off at any moment is listed with exactly the chunks kept. The recorder waits
 * for each chunk in turn; one that cannot be kept rejects, which stops the recording rather
 * than leave a hole in what a crash would leave behind.
 */
export async function cacheRecordingChunk(chunk: RecordingChunk): Promise<void> {
  const kind = kinds[chunk.kind]
  markRecordingInProgress(chunk.recoveryId)
  try {
    await putRecoveryChunk(chunk.recoveryId, chunk.chunkIndex, chunk.chunk)
  } catch (error) {
    kind.logger.warn(kind.failure, error)
    throw new Error(`Chunk ${chunk.chunkIndex} of the recording could not be cached`, { cause: error })
  }
  const store = useUploadRecoveryStore.getState()
  const previous = store.pendingSessions.find((entry) => entry.recoveryId === chunk.recoveryId)
  store.removePendingSession(chunk.recoveryId)
  store.addPendingSession(pendingEntryForChunk(previous, chunk, Date.now()))
}
