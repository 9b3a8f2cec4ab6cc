import { createLogger } from '../../core/logger'
import { getUploadWaveform } from '../../sessions'
import { computeWaveformPeaks, type ComputedPeaks, type PeaksProgress } from './waveformPeaks'

const log = createLogger('Waveform')

/**
 * The longest recording the page decodes itself when the server has no peaks for it: the
 * browser decodes the whole file into memory at its own rate (an hour of 48 kHz Opus is over
 * a GiB), so anything longer gets no waveform rather than a page that runs out of memory.
 */
export const pageDecodeLimitMs = 10 * 60 * 1000

/** How long to wait before asking the server again while it decodes: 1 s, growing to 10 s. */
export function serverPollDelayMs(attempt: number): number {
  return Math.min(10_000, Math.round(1000 * 1.5 ** attempt))
}

export interface WaveformSource {
  /** The recording's upload, whose peaks the server reads; null for audio the server has no upload for. */
  uploadId: string | null
  audioUrl: string
  /** Milliseconds. */
  durationMs: number
}

function pause(ms: number, signal: AbortSignal): Promise<void> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      signal.removeEventListener('abort', stop)
      resolve()
    }, ms)
    const stop = () => {
      clearTimeout(timer)
      reject(signal.reason as Error)
    }
    signal.addEventListener('abort', stop, { once: true })
  })
}

/** The server's peaks; null when it has none to give. Asks again while the server is still decoding. */
async function serverPeaks(uploadId: string, signal: AbortSignal, onProgress: PeaksProgress) {
  onProgress('downloading', 0)
  for (let attempt = 0; ; attempt += 1) {
    const answer = await getUploadWaveform(uploadId, signal)
    if (answer.state === 'ready') return { peaks: answer.peaks, duration: answer.duration }
    if (answer.state === 'none') return null
    onProgress('processing', 0)
    await pause(serverPollDelayMs(attempt), signal)
  }
}

/**
 * A recording's peaks: the server's when it has an upload, else (or when the server has none)
 * the page's own decode of a recording short enough for it; null when neither can give them.
 */
export async function loadWaveformPeaks(
  source: WaveformSource,
  signal: AbortSignal,
  onProgress: PeaksProgress,
): Promise<ComputedPeaks | null> {
  if (source.uploadId) {
    try {
      const fromServer = await serverPeaks(source.uploadId, signal, onProgress)
      if (fromServer) return fromServer
    } catch (error) {
      signal.throwIfAborted()
      log.warn('Failed to read the waveform peaks from the server', error)
    }
  }
  if (source.durationMs > pageDecodeLimitMs) return null
  return computeWaveformPeaks(source.audioUrl, signal, onProgress)
}
