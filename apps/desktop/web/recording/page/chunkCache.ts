import { createLogger } from '../../core/logger'
import { useUploadRecoveryStore } from '../../core/stores'
import { pendingEntryForChunk, putRecoveryChunk, markRecordingInProgress } from '../../uploads'

const log = createLogger('RecordPage')

/**
 * Caches one chunk under the recording's recovery id and only then counts it in the pending
 * entry. The engine waits for each chunk in turn; a chunk that cannot be kept rejects, which
 * stops the recording rather than leaving a hole in what a crash would leave behind.
 */
export async function cacheChunkInOrder(
  recoveryId: string,
  chunkIndex: number,
  chunk: Blob,
  mimeType: string,
  title: string,
): Promise<void> {
  markRecordingInProgress(recoveryId)
  try {
    await putRecoveryChunk(recoveryId, chunkIndex, chunk)
  } catch (error) {
    log.warn('Failed to cache recording chunk', error)
    throw new Error(`Chunk ${chunkIndex} of the recording could not be cached`, { cause: error })
  }
  const store = useUploadRecoveryStore.getState()
  const previous = store.pendingSessions.find((entry) => entry.recoveryId === recoveryId)
  store.removePendingSession(recoveryId)
  store.addPendingSession(
    pendingEntryForChunk(previous, { kind: 'audio', recoveryId, chunkIndex, chunk, mimeType, title }, Date.now()),
  )
}
