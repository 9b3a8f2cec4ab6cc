import { cacheRecordingChunk } from '../../uploads'

/** Caches one chunk of a microphone recording in order; a chunk that cannot be kept rejects. */
export function cacheChunkInOrder(
  recoveryId: string,
  chunkIndex: number,
  chunk: Blob,
  mimeType: string,
  title: string,
): Promise<void> {
  return cacheRecordingChunk({ kind: 'audio', recoveryId, chunkIndex, chunk, mimeType, title })
}
