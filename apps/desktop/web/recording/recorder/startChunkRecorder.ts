import type { ChunkRecorder, ChunkRecorderOptions } from './chunkRecorder'
import { mediaRecorderSupports, startMediaRecorder, webmOpusType } from './mediaRecorderBackend'
import { primeMediaCodecs } from './primeMediaCodecs'
import { startWebCodecsRecorder } from './webCodecsRecorder'

export type RecorderKind = 'media-recorder' | 'web-codecs'

/** MediaRecorder where it makes WebM/Opus (Chromium), else our own where WebCodecs has Opus. */
export async function chooseRecorderKind(): Promise<RecorderKind | null> {
  if (mediaRecorderSupports(webmOpusType)) return 'media-recorder'
  if (await primeMediaCodecs()) return 'web-codecs'
  return null
}

/** Starts recording the stream with the recorder this window offers. */
export async function startChunkRecorder(options: ChunkRecorderOptions, kind?: RecorderKind): Promise<ChunkRecorder> {
  const chosen = kind ?? (await chooseRecorderKind())
  if (chosen === 'media-recorder') return startMediaRecorder(options, webmOpusType)
  if (chosen === 'web-codecs') return startWebCodecsRecorder(options)
  throw new Error('This window cannot record WebM audio')
}
