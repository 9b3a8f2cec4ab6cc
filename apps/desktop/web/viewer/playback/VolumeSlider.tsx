import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { focusRingClass, cn } from '../../ui'

const clamp01 = (value: number) => Math.min(1, Math.max(0, value))
const keySteps: Record<string, (level: number) => number> = {
  ArrowUp: (level) => level + 0.05,
  ArrowRight: (level) => level + 0.05,
  ArrowDown: (level) => level - 0.05,
  ArrowLeft: (level) => level - 0.05,
  PageUp: (level) => level + 0.1,
  PageDown: (level) => level - 0.1,
  Home: () => 0,
  End: () => 1,
}

/** A vertical volume slider: press or drag along it, or use the arrow, page, Home and End keys. */
export function VolumeSlider({ volume, onChange }: { volume: number; onChange: (volume: number) => void }) {
  const { t } = useTranslation()
  const barRef = useRef<HTMLDivElement>(null)
  const [dragging, setDragging] = useState(false)
  const levelAt = (clientY: number) => {
    const box = barRef.current!.getBoundingClientRect()
    return box.height > 0 ? clamp01(1 - (clientY - box.top) / box.height) : volume
  }

  useEffect(() => {
    if (!dragging) return
    const move = (event: PointerEvent) => onChange(levelAt(event.clientY))
    const release = () => setDragging(false)
    window.addEventListener('pointermove', move)
    window.addEventListener('pointerup', release)
    return () => {
      window.removeEventListener('pointermove', move)
      window.removeEventListener('pointerup', release)
    }
  })

  const onKeyDown = (event: KeyboardEvent) => {
    const step = keySteps[event.key]
    if (!step) return
    event.preventDefault()
    onChange(clamp01(Math.round(step(volume) * 100) / 100))
  }
  const percent = Math.round(volume * 100)
  return (
    <div
      ref={barRef}
      role="slider"
      tabIndex={0}
      aria-orientation="vertical"
      aria-label={t('session.volume')}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
      aria-valuetext={t('session.volumePercent', { value: percent })}
      onKeyDown={onKeyDown}
      onPointerDown={(event) => {
        onChange(levelAt(event.clientY))
        setDragging(true)
      }}
      className={cn('relative mx-auto h-28 w-2 cursor-pointer rounded-full bg-muted', focusRingClass)}
    >
      <div className="absolute inset-x-0 bottom-0 rounded-full bg-primary" style={{ height: `${percent}%` }} />
      <div
        className="absolute left-1/2 size-3.5 -translate-x-1/2 translate-y-1/2 rounded-full bg-primary shadow"
        style={{ bottom: `${percent}%` }}
      />
    </div>
  )
}
