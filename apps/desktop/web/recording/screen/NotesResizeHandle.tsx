import { useEffect, useRef, type KeyboardEvent, type MouseEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass } from '../../ui'
import { clampWidth, notesPanelWidthForKey, type WidthLimits } from './notesPanelWidth'

export interface NotesResizeHandleProps {
  width: number
  /** The limits in the view as it is now; read again on every move of a drag. */
  limits: () => WidthLimits
  onWidthChange: (width: number) => void
}

/** The separator left of the notes panel: dragging left widens the panel, and so do the keys. */
export function NotesResizeHandle({ width, limits, onWidthChange }: NotesResizeHandleProps) {
  const { t } = useTranslation()
  const endDrag = useRef<(() => void) | null>(null)
  // Unmounting during a drag ends it as a release would.
  useEffect(() => () => endDrag.current?.(), [])

  const startDrag = (event: MouseEvent) => {
    event.preventDefault()
    const startX = event.clientX
    const startWidth = width
    const body = document.body.style
    const saved = { cursor: body.cursor, userSelect: body.userSelect }
    body.cursor = 'col-resize'
    body.userSelect = 'none'
    const move = (moved: globalThis.MouseEvent) =>
      onWidthChange(clampWidth(startWidth + (startX - moved.clientX), limits()))
    const end = () => {
      body.cursor = saved.cursor
      body.userSelect = saved.userSelect
      window.removeEventListener('mousemove', move)
      window.removeEventListener('mouseup', end)
      endDrag.current = null
    }
    window.addEventListener('mousemove', move)
    window.addEventListener('mouseup', end)
    endDrag.current = end
  }

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return
    const next = notesPanelWidthForKey(event.key, width, limits())
    if (next === null) return
    event.preventDefault()
    event.stopPropagation()
    onWidthChange(next)
  }

  const { min, max } = limits()
  return (
    <div
      role="separator"
      aria-orientation="vertical"
      aria-label={t('recording.notesPanelResizeHandle')}
      aria-valuenow={width}
      aria-valuemin={min}
      aria-valuemax={max}
      aria-valuetext={t('recording.notesPanelWidthValue', { width })}
      tabIndex={0}
      onMouseDown={startDrag}
      onKeyDown={onKeyDown}
      className={cn('w-1.5 shrink-0 cursor-col-resize rounded-full bg-border hover:bg-primary/40', focusRingClass)}
    />
  )
}
