import { asError } from '../../core/errors'
import type { ChunkHandler } from './chunkRecorder'

export interface ChunkDelivery {
  /** Queues a chunk behind the ones before it. */
  deliver(chunk: Blob): void
  /** Resolves once every queued chunk's handler has settled. */
  settled(): Promise<void>
}

/**
 * Hands chunks to the handler one at a time, in order, each after the previous call has
 * settled. The first rejection is reported once through `onFailure`; the chunks after it
 * are still handed over, so the handler decides what a failed predecessor means for them.
 */
export function createChunkDelivery(onChunk: ChunkHandler, onFailure: (error: Error) => void): ChunkDelivery {
  let queue: Promise<void> = Promise.resolve()
  let index = 0
  let failed = false
  return {
    deliver(chunk) {
      const chunkIndex = index++
      queue = queue
        .then(() => onChunk(chunk, chunkIndex))
        .catch((cause: unknown) => {
          if (failed) return
          failed = true
          onFailure(asError(cause))
        })
    },
    settled: () => queue,
  }
}
