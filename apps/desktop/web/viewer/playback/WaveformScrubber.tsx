import { Loader2Icon } from 'lucide-react'
import { useEffect, useRef, useState, type MouseEvent } from 'react'
import WaveSurfer from 'wavesurfer.js'
import RegionsPlugin from 'wavesurfer.js/dist/plugins/regions.esm.js'
import { useTranslation } from 'react-i18next'
import type { Bookmark } from '../../core/records'
import { createLogger } from '../../core/logger'
import { cn } from '../../ui'
import { formatDuration } from '../../ui/lib/duration'
import { bookmarkColourToken } from '../../ui/presets/option-tables'
import { cssVarName } from '../../ui/theme/tokens'
import { bookmarkMarkSeconds, computeWaveformPeaks, waveformBinCount } from './waveformPeaks'

const log = createLogger('Waveform')

export interface CachedPeaks {
  peaks: Float32Array
  /** Seconds. */
  duration: number
}

export interface WaveformScrubberProps {
  audioUrl: string
  currentTimeMs: number
  /** Milliseconds. */
  duration: number
  visible: boolean
  bookmarks?: readonly Bookmark[]
  cachedPeaks?: CachedPeaks | null
  onPeaksComputed?: (peaks: Float32Array, durationSeconds: number) => void
  onSeek?: (timeMs: number) => void
  heightPx?: number
}

type Phase = 'idle' | 'downloading' | 'processing' | 'done'

const rootValue = (name: string) => getComputedStyle(document.documentElement).getPropertyValue(name).trim()
const waveColours = () => ({ waveColor: rootValue('--color-foreground'), progressColor: rootValue('--color-primary') })
const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value))

/** The recording's peaks drawn with wavesurfer.js, the bookmarks on them as fixed regions. */
export function WaveformScrubber({
  audioUrl,
  currentTimeMs,
  duration,
  visible,
  bookmarks = [],
  cachedPeaks = null,
  onPeaksComputed,
  onSeek,
  heightPx = 48,
}: WaveformScrubberProps) {
  const { t } = useTranslation()
  const containerRef = useRef<HTMLDivElement>(null)
  const peaksRef = useRef<Float32Array>(new Float32Array(waveformBinCount))
  const viewRef = useRef<{ surfer: WaveSurfer; regions: ReturnType<typeof RegionsPlugin.create> } | null>(null)
  const [phase, setPhase] = useState<Phase>('idle')
  const [progress, setProgress] = useState(0)
  const [peaksVersion, setPeaksVersion] = useState(0)
  const [hover, setHover] = useState<{ x: number; timeMs: number } | null>(null)
  const durationSeconds = duration / 1000
  const peaksReady = phase === 'done'
  const hasDuration = duration > 0
  // Peaks are made once per recording: neither a new callback, a bookmark, a word clicked nor the
  // media's own duration arriving fetches it again.
  const peaksFor = useRef<string | null>(null)
  const latest = useRef({ cachedPeaks, onPeaksComputed })
  latest.current = { cachedPeaks, onPeaksComputed }

  useEffect(() => {
    if (!audioUrl || !hasDuration || peaksFor.current === audioUrl) return
    const cached = latest.current.cachedPeaks
    if (cached) {
      peaksFor.current = audioUrl
      peaksRef.current = cached.peaks
      setPeaksVersion((version) => version + 1)
      setPhase('done')
      return
    }
    const abort = new AbortController()
    let cancelled = false
    setPhase('downloading')
    setProgress(0)
    computeWaveformPeaks(audioUrl, abort.signal, (next, percent) => {
      if (cancelled) return
      setPhase(next)
      setProgress(percent)
    })
      .then(({ peaks, duration: decodedSeconds }) => {
        if (cancelled) return
        peaksFor.current = audioUrl
        peaksRef.current = peaks
        setProgress(100)
        setPhase('done')
        setPeaksVersion((version) => version + 1)
        latest.current.onPeaksComputed?.(peaks, decodedSeconds)
      })
      .catch((error: unknown) => {
        if (cancelled) return
        log.warn('Failed to stream and compute waveform peaks', error)
        setPhase('done')
      })
    return () => {
      cancelled = true
      abort.abort()
    }
  }, [audioUrl, hasDuration])

  // One view per duration; peaks arrive later through setOptions.
  useEffect(() => {
    const container = containerRef.current
    if (!container || !(durationSeconds > 0)) return
    const regions = RegionsPlugin.create()
    const surfer = WaveSurfer.create({
      container,
      ...waveColours(),
      cursorColor: 'transparent',
      cursorWidth: 0,
      barWidth: 3,
      barGap: 1,
      barRadius: 2,
      height: 'auto',
      normalize: true,
      interact: false,
      hideScrollbar: true,
      fillParent: true,
      peaks: [peaksRef.current],
      duration: durationSeconds,
      plugins: [regions],
    })
    viewRef.current = { surfer, regions }
    const themeWatch = new MutationObserver(() => surfer.setOptions(waveColours()))
    themeWatch.observe(document.documentElement, { attributes: true, attributeFilter: ['class'] })
    return () => {
      themeWatch.disconnect()
      viewRef.current = null
      surfer.destroy()
    }
  }, [durationSeconds])

  // Loaded, not set as options: the drawing keeps the peaks it was made with until a load.
  useEffect(() => {
    if (peaksVersion === 0 || !(durationSeconds > 0)) return
    viewRef.current?.surfer.load('', [peaksRef.current], durationSeconds).catch((error: unknown) => {
      log.warn('Failed to draw the waveform peaks', error)
    })
  }, [peaksVersion, durationSeconds])

  useEffect(() => {
    const view = viewRef.current
    if (!view || !(durationSeconds > 0)) return
    view.surfer.setTime(clamp(currentTimeMs / duration, 0, 1) * durationSeconds)
  }, [currentTimeMs, duration, durationSeconds, peaksVersion])

  // Marks redrawn in one frame after the bookmarks change, not per tick.
  useEffect(() => {
    if (!peaksReady) return
    const frame = requestAnimationFrame(() => {
      const view = viewRef.current
      if (!view || !(durationSeconds > 0)) return
      view.regions.clearRegions()
      const length = bookmarkMarkSeconds(containerRef.current?.clientWidth ?? null, durationSeconds)
      for (const bookmark of bookmarks) {
        const colour = rootValue(cssVarName(bookmarkColourToken(bookmark.colour)))
        const start = bookmark.timestamp / 1000
        view.regions.addRegion({
          id: bookmark.id,
          start,
          end: start + length,
          color: `color-mix(in oklch, ${colour} 20%, transparent)`,
          drag: false,
          resize: false,
        })
      }
    })
    return () => cancelAnimationFrame(frame)
  }, [bookmarks, peaksReady, durationSeconds, peaksVersion])

  const timeAt = (event: MouseEvent<HTMLDivElement>) => {
    const box = event.currentTarget.getBoundingClientRect()
    const fraction = box.width > 0 ? clamp((event.clientX - box.left) / box.width, 0, 1) : 0
    return { x: event.clientX - box.left, timeMs: fraction * duration }
  }
  const interactive = duration > 0 && peaksReady
  const loading = phase === 'downloading' || phase === 'processing'
  const loadingText = phase === 'downloading' ? 'Downloading...' : 'Discombobulating...'

  return (
    <div className="relative w-full">
      <div
        role="region"
        aria-label={t('session.waveformLabel')}
        className="relative w-full overflow-hidden transition-[height] duration-150"
        style={{ height: visible ? heightPx : 0 }}
        data-testid="waveform"
        data-peaks-ready={peaksReady}
      >
        {visible && loading && (
          <div
            role="status"
            aria-live="polite"
            className="absolute inset-0 z-10 flex items-center justify-center gap-1.5 text-xs text-muted-foreground"
          >
            <Loader2Icon aria-hidden="true" className="size-3.5 animate-spin" />
            {progress > 0 ? `${loadingText} ${progress}%` : loadingText}
          </div>
        )}
        <div
          ref={containerRef}
          role={onSeek ? 'slider' : undefined}
          aria-label={onSeek ? t('session.waveformSeek') : undefined}
          aria-valuemin={onSeek ? 0 : undefined}
          aria-valuemax={onSeek ? Math.floor(durationSeconds) : undefined}
          aria-valuenow={onSeek ? Math.floor(currentTimeMs / 1000) : undefined}
          className={cn('size-full', onSeek && 'cursor-pointer', peaksReady ? 'visible' : 'invisible')}
          onClick={(event) => {
            if (onSeek && interactive) onSeek(clamp(timeAt(event).timeMs, 0, duration))
          }}
          onMouseMove={(event) => interactive && setHover(timeAt(event))}
          onMouseLeave={() => setHover(null)}
        />
      </div>
      {hover && <FloatingTimeLabel x={hover.x} timeMs={hover.timeMs} />}
    </div>
  )
}

/** The time under the pointer, 8 px above the track. */
export function FloatingTimeLabel({ x, timeMs }: { x: number; timeMs: number }) {
  return (
    <div
      aria-hidden="true"
      className="pointer-events-none absolute bottom-full z-20 mb-2 -translate-x-1/2 rounded bg-popover px-1.5 py-0.5 text-xs text-popover-foreground shadow animate-in fade-in-0 duration-100"
      style={{ left: x }}
    >
      {formatDuration(timeMs)}
    </div>
  )
}
