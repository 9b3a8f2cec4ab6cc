import { Output, StreamTarget, WebMOutputFormat, type StreamTargetChunk } from 'mediabunny'
import { asError } from '../../core/errors'

export interface WebmChunkMuxer {
  readonly output: Output
  /** The bytes written since the last call, or null when there are none. */
  take(): Uint8Array[] | null
  /**
   * Runs `finishTracks` (which hands the tracks' last packets over), then ends the file; on a
   * failure of either, the file is given up instead. Resolves with that failure, else null.
   */
  finish(finishTracks: () => Promise<void>): Promise<Error | null>
}

/**
 * A WebM file written strictly from front to back, so its pieces joined in order are the
 * file: the muxer appends only (no sizes or cues patched in later) and starts a cluster about
 * once a second. The tracks are added to `output` before it starts.
 */
export function createWebmChunkMuxer(): WebmChunkMuxer {
  let pieces: Uint8Array[] = []
  let written = 0
  const writable = new WritableStream<StreamTargetChunk>({
    write(chunk) {
      if (chunk.position !== written) throw new Error('The WebM muxer wrote out of order')
      // The muxer may reuse its buffers after the write.
      pieces.push(chunk.data.slice())
      written += chunk.data.byteLength
    },
  })
  const output = new Output({
    format: new WebMOutputFormat({ appendOnly: true, minimumClusterDuration: 1 }),
    target: new StreamTarget(writable),
  })
  return {
    output,
    take() {
      if (pieces.length === 0) return null
      const taken = pieces
      pieces = []
      return taken
    },
    async finish(finishTracks) {
      try {
        await finishTracks()
        await output.finalize()
        return null
      } catch (error) {
        await output.cancel().catch(() => {})
        return asError(error)
      }
    },
  }
}
