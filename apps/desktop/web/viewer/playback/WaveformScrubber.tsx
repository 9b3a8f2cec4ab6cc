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
import { useWaveformPeaks, type CachedPeaks } from './useWaveformPeaks'
import { bookmarkMarkSeconds } from './waveformPeaks'

const log = createLogger('Waveform')

export type { CachedPeaks }

export interface WaveformScrubberProps {
  audioUrl: string
  /** The recording's upload, whose peaks the server reads; without it the page decodes a short recording itself. */
  uploadId?: string | null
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

const rootValue = (name: string) => getComputedStyle(document.documentElement).getPropertyValue(name).trim()
const waveColours = () => ({ waveColor: rootValue('--color-foreground'), progressColor: rootValue('--color-primary') })
const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value))

/** The recording's peaks drawn with wavesurfer.js, the bookmarks on them as fixed regions. */
export function WaveformScrubber({
  audioUrl,
  uploadId = null,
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
  const viewRef = useRef<{ surfer: WaveSurfer; regions: ReturnType<typeof RegionsPlugin.create> } | null>(null)
  const [hover, setHover] = useState<{ x: number; timeMs: number } | null>(null)
  const { phase, progress, peaks } = useWaveformPeaks({
    uploadId,
    audioUrl,
    durationMs: duration,
    cachedPeaks,
    onPeaksComputed,
  })
  const durationSeconds = duration / 1000
  // Without peaks the waveform stays flat, but its bookmarks and seeking still work.
  const peaksReady = phase === 'done'
  const settled = peaksReady || phase === 'unavailable'
  // A view made anew (another duration) starts from the peaks there are.
  const peaksRef = useRef(peaks)
  peaksRef.current = peaks

  // One view per duration; peaks arrive later through a load.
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
    if (!peaksReady || !(durationSeconds > 0)) return
    viewRef.current?.surfer.load('', [peaks], durationSeconds).catch((error: unknown) => {
      log.warn('Failed to draw the waveform peaks', error)
    })
  }, [peaks, peaksReady, durationSeconds])

  useEffect(() => {
    const view = viewRef.current
    if (!view || !(durationSeconds > 0)) return
    view.surfer.setTime(clamp(currentTimeMs / duration, 0, 1) * durationSeconds)
  }, [currentTimeMs, duration, durationSeconds, peaks])

  // Marks redrawn in one frame after the bookmarks change, not per tick.
  useEffect(() => {
    if (!settled) return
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
  }, [bookmarks, settled, durationSeconds, peaks])

  const timeAt = (event: MouseEvent<HTMLDivElement>) => {
    const box = event.currentTarget.getBoundingClientRect()
    const fraction = box.width > 0 ? clamp((event.clientX - box.left) / box.width, 0, 1) : 0
    return { x: event.clientX - box.left, timeMs: fraction * duration }
  }
  const interactive = duration > 0 && settled
  const loading = phase === 'downloading' || phase === 'processing'
  const loadingText = t(phase === 'downloading' ? 'session.waveformDownloading' : 'session.waveformProcessing')

  return (
    <div className="relative w-full">
      <div
        role="region"
        aria-label={t('session.waveformLabel')}
        className="relative w-full overflow-hidden transition-[height] duration-150"
        style={{ height: visible ? heightPx : 0 }}
        data-testid="waveform"
        data-peaks-ready={peaksReady}
        data-peaks-unavailable={phase === 'unavailable' || undefined}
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
          className={cn('size-full', onSeek && 'cursor-pointer', settled ? 'visible' : 'invisible')}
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
