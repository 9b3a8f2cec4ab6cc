export const waveformBinCount = 8000
export const waveformSampleRate = 3000
const progressEveryBins = waveformBinCount / 100

export type PeaksPhase = 'downloading' | 'processing'
export type PeaksProgress = (phase: PeaksPhase, percent: number) => void

/** The largest absolute sample of each of 8,000 equal stretches; bins past a short recording's end stay 0. */
export function binPeaks(samples: Float32Array, onProgress?: (percent: number) => void): Float32Array {
  const peaks = new Float32Array(waveformBinCount)
  const size = Math.max(1, Math.floor(samples.length / waveformBinCount))
  for (let bin = 0; bin < waveformBinCount; bin += 1) {
    const from = bin * size
    if (from >= samples.length) break
    const to = Math.min(from + size, samples.length)
    let peak = 0
    for (let index = from; index < to; index += 1) {
      const value = Math.abs(samples[index]!)
      if (value > peak) peak = value
    }
    peaks[bin] = peak
    if (onProgress && (bin + 1) % progressEveryBins === 0) onProgress(Math.round(((bin + 1) / waveformBinCount) * 100))
  }
  return peaks
}

/** The whole body, read chunk by chunk with its download progress when the length is known. */
async function download(url: string, signal: AbortSignal, onProgress: PeaksProgress): Promise<ArrayBuffer> {
  onProgress('downloading', 0)
  const response = await fetch(url, { signal })
  if (!response.ok || !response.body) throw new Error(`The recording could not be downloaded (${response.status})`)
  const length = Number(response.headers.get('content-length')) || 0
  const reader = response.body.getReader()
  const chunks: Uint8Array[] = []
  let received = 0
  for (;;) {
    const { done, value } = await reader.read()
    if (done) break
    chunks.push(value)
    received += value.byteLength
    if (length > 0) onProgress('downloading', Math.round((received / length) * 100))
  }
  const bytes = new Uint8Array(received)
  let offset = 0
  for (const chunk of chunks) {
    bytes.set(chunk, offset)
    offset += chunk.byteLength
  }
  return bytes.buffer
}

export interface ComputedPeaks {
  peaks: Float32Array
  /** The decoded duration, in seconds. */
  duration: number
}

/** Downloads the recording and reduces it to peaks, decoded mono at 3,000 Hz to keep the buffer small. */
export async function computeWaveformPeaks(
  url: string,
  signal: AbortSignal,
  onProgress: PeaksProgress,
): Promise<ComputedPeaks> {
  const bytes = await download(url, signal, onProgress)
  signal.throwIfAborted()
  onProgress('processing', 0)
  const context = new OfflineAudioContext(1, 1, waveformSampleRate)
  const audio = await context.decodeAudioData(bytes)
  signal.throwIfAborted()
  const peaks = binPeaks(audio.getChannelData(0), (percent) => onProgress('processing', percent))
  return { peaks, duration: audio.duration }
}

/** How long a bookmark's mark lasts: at least 8 px of the drawn width, and at least a second. */
export function bookmarkMarkSeconds(containerWidthPx: number | null, durationSeconds: number): number {
  const width = containerWidthPx && containerWidthPx > 0 ? containerWidthPx : 1000
  return Math.max(1, 8 / (width / durationSeconds))
}
