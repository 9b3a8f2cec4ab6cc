import type { ChunkHandler } from '../recorder/chunkRecorder'
import type { TitleBox } from './recordingTitles'
import type { RecordingChunkCallback } from './recordingTypes'

/**
 * Keeps every chunk in the recording's list and hands it on to the page, one at a time.
 * Once the page could not take a chunk, later ones stay in the list only: the page's copy
 * must not go on past a missing chunk (the recorder stops on that failure).
 */
export function recordingChunkHandler(
  chunks: Blob[],
  title: TitleBox,
  mimeType: () => string,
  report: RecordingChunkCallback | undefined,
): ChunkHandler {
  let refused = false
  return async (chunk, index) => {
    chunks.push(chunk)
    if (refused || !report) return
    try {
      await report(index, chunk, mimeType(), title.current)
    } catch (error) {
      refused = true
      throw error
    }
  }
}
