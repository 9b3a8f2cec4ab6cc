import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react'
import { FloatingTimeLabel } from './WaveformScrubber'

export interface SeekTrackProps {
  currentTimeMs: number
  durationMs: number
  onSeek: (timeMs: number) => void
}

const clamp01 = (value: number) => Math.min(1, Math.max(0, value))

/** The thin track the bar falls back to without a waveform; press and drag to seek. */
export function SeekTrack({ currentTimeMs, durationMs, onSeek }: SeekTrackProps) {
  const areaRef = useRef<HTMLDivElement>(null)
  const [dragging, setDragging] = useState(false)
  const [label, setLabel] = useState<{ x: number; timeMs: number } | null>(null)
  const filled = durationMs > 0 ? Math.min(100, (currentTimeMs / durationMs) * 100) : 0

  const at = (clientX: number) => {
    const box = areaRef.current!.querySelector('[data-seek-track]')!.getBoundingClientRect()
    const fraction = box.width > 0 ? clamp01((clientX - box.left) / box.width) : 0
    return { x: fraction * box.width, timeMs: fraction * durationMs }
  }

  useEffect(() => {
    if (!dragging) return
    const move = (event: PointerEvent) => {
      const point = at(event.clientX)
      setLabel(point)
      onSeek(point.timeMs)
    }
    const release = () => {
      setDragging(false)
      setLabel(null)
    }
    window.addEventListener('pointermove', move)
    window.addEventListener('pointerup', release)
    return () => {
      window.removeEventListener('pointermove', move)
      window.removeEventListener('pointerup', release)
    }
  })

  const press = (event: ReactPointerEvent) => {
    if (event.button !== 0) return
    const point = at(event.clientX)
    onSeek(point.timeMs)
    setLabel(point)
    setDragging(true)
  }

  return (
    <div
      ref={areaRef}
      className="group relative w-full cursor-pointer py-3"
      onPointerDown={press}
      onPointerMove={(event) => !dragging && setLabel(at(event.clientX))}
      onPointerLeave={() => !dragging && setLabel(null)}
    >
      <div data-seek-track="" className="relative h-1 w-full rounded-full bg-muted">
        <div className="absolute inset-y-0 left-0 rounded-full bg-primary" style={{ width: `${filled}%` }} />
        <div
          className="absolute top-1/2 size-3 -translate-x-1/2 -translate-y-1/2 rounded-full bg-primary opacity-0 group-hover:opacity-100"
          style={{ left: `${filled}%` }}
        />
      </div>
      {label && <FloatingTimeLabel x={label.x} timeMs={label.timeMs} />}
    </div>
  )
}
