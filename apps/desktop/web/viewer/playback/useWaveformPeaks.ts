import { useEffect, useRef, useState } from 'react'
import { createLogger } from '../../core/logger'
import { waveformBinCount } from './waveformPeaks'
import { loadWaveformPeaks } from './waveformSource'

const log = createLogger('Waveform')

export interface CachedPeaks {
  peaks: Float32Array
  /** Seconds. */
  duration: number
}

/** `unavailable`: neither the server nor the page could give peaks; the waveform stays flat. */
export type WaveformPeaksPhase = 'idle' | 'downloading' | 'processing' | 'done' | 'unavailable'

export interface WaveformPeaksInputs {
  uploadId: string | null
  audioUrl: string
  /** Milliseconds. */
  durationMs: number
  cachedPeaks: CachedPeaks | null
  onPeaksComputed?: (peaks: Float32Array, durationSeconds: number) => void
}

export interface WaveformPeaksState {
  phase: WaveformPeaksPhase
  /** Per cent of the current phase, 0 when it is not known. */
  progress: number
  peaks: Float32Array
}

/**
 * The recording's peaks: the cached ones, else the server's (asked again while it decodes),
 * else the page's own decode of a short recording. Made once per recording: neither a new
 * callback, a bookmark, a word clicked nor the media's own duration arriving loads them again.
 */
export function useWaveformPeaks({
  uploadId,
  audioUrl,
  durationMs,
  cachedPeaks,
  onPeaksComputed,
}: WaveformPeaksInputs): WaveformPeaksState {
  const [state, setState] = useState<WaveformPeaksState>(() => ({
    phase: 'idle',
    progress: 0,
    peaks: new Float32Array(waveformBinCount),
  }))
  const recording = uploadId ?? audioUrl
  const hasAudio = Boolean(audioUrl)
  const hasDuration = durationMs > 0
  const peaksFor = useRef<string | null>(null)
  const latest = useRef({ cachedPeaks, onPeaksComputed, uploadId, audioUrl, durationMs })
  latest.current = { cachedPeaks, onPeaksComputed, uploadId, audioUrl, durationMs }

  useEffect(() => {
    if (!hasAudio || !hasDuration || peaksFor.current === recording) return
    const inputs = latest.current
    if (inputs.cachedPeaks) {
      peaksFor.current = recording
      setState({ phase: 'done', progress: 100, peaks: inputs.cachedPeaks.peaks })
      return
    }
    const abort = new AbortController()
    let cancelled = false
    setState((previous) => ({ ...previous, phase: 'downloading', progress: 0 }))
    loadWaveformPeaks(
      { uploadId: inputs.uploadId, audioUrl: inputs.audioUrl, durationMs: inputs.durationMs },
      abort.signal,
      (phase, progress) => {
        if (!cancelled) setState((previous) => ({ ...previous, phase, progress }))
      },
    )
      .then((computed) => {
        if (cancelled) return
        peaksFor.current = recording
        if (!computed) {
          setState((previous) => ({ ...previous, phase: 'unavailable', progress: 0 }))
          return
        }
        setState({ phase: 'done', progress: 100, peaks: computed.peaks })
        latest.current.onPeaksComputed?.(computed.peaks, computed.duration)
      })
      .catch((error: unknown) => {
        if (cancelled) return
        log.warn('Failed to stream and compute waveform peaks', error)
        setState((previous) => ({ ...previous, phase: 'unavailable', progress: 0 }))
      })
    return () => {
      cancelled = true
      abort.abort()
    }
  }, [recording, hasAudio, hasDuration])
  return state
}
