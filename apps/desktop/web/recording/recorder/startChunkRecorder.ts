import { createLogger } from '../../core/logger'
import type { ChunkRecorder, ChunkRecorderOptions } from './chunkRecorder'
import { hostMicrophoneCanRecord, startHostMicrophoneRecorder } from './hostMicrophoneRecorder'
import { mediaRecorderSupports, startMediaRecorder, webmOpusType } from './mediaRecorderBackend'
import { primeMediaCodecs } from './primeMediaCodecs'
import { startWebCodecsRecorder } from './webCodecsRecorder'

const log = createLogger('ChunkRecorder')

export type RecorderKind = 'media-recorder' | 'host-microphone' | 'web-codecs'

/** MediaRecorder where it makes WebM/Opus (Chromium), else our own where WebCodecs has Opus. */
export async function chooseRecorderKind(): Promise<RecorderKind | null> {
  if (mediaRecorderSupports(webmOpusType)) return 'media-recorder'
  if (await primeMediaCodecs()) return 'web-codecs'
  return null
}

/**
 * Starts recording the stream with the recorder this window offers. Where that is our own, a
 * microphone alone is recorded by the desktop host when it can tell which one it is, and by
 * the page otherwise.
 */
export async function startChunkRecorder(options: ChunkRecorderOptions, kind?: RecorderKind): Promise<ChunkRecorder> {
  const chosen = kind ?? (await chooseRecorderKind())
  if (chosen === 'media-recorder') return startMediaRecorder(options, webmOpusType)
  if (chosen === 'host-microphone') return startHostMicrophoneRecorder(options)
  if (chosen === 'web-codecs') {
    if (kind === undefined && hostMicrophoneCanRecord(options)) {
      try {
        return await startHostMicrophoneRecorder(options)
      } catch (error) {
        log.warn('The host cannot record this microphone; the page records it', error)
      }
    }
    return startWebCodecsRecorder(options)
  }
  throw new Error('This window cannot record WebM audio')
}
