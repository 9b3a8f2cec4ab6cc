import { useCallback, useEffect, useState } from 'react'
import type { DraggableToolbar } from '../../shell/panels/useDraggableToolbar'

export type NudgeDirection = 'up' | 'down' | 'left' | 'right'
export const nudgeStepPx = 8

const arrows: Record<string, NudgeDirection> = { ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right' }

function isTyping(target: EventTarget | null): boolean {
  const element = target instanceof HTMLElement ? target : null
  if (!element) return false
  if (element.isContentEditable) return true
  if (element instanceof HTMLInputElement) return !['button', 'submit', 'reset', 'checkbox', 'radio'].includes(element.type)
  return element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement
}

/** The next place of a bar moved one step, kept inside its container. */
export function nudgedPosition(
  from: { x: number; y: number },
  direction: NudgeDirection,
  room: { width: number; height: number },
): { x: number; y: number } {
  const dx = direction === 'left' ? -nudgeStepPx : direction === 'right' ? nudgeStepPx : 0
  const dy = direction === 'up' ? -nudgeStepPx : direction === 'down' ? nudgeStepPx : 0
  const clamp = (value: number, max: number) => Math.min(Math.max(value, 0), Math.max(0, max))
  return { x: clamp(from.x + dx, room.width), y: clamp(from.y + dy, room.height) }
}

/** Moving the floating bar from the keyboard: Mod+; toggles, Mod+arrows nudge, plain arrows too while on. */
export function useBarNudging(toolbar: DraggableToolbar, floating: boolean) {
  const [nudgeMode, setNudgeMode] = useState(false)
  const { toolbarRef, containerRef, setToolbarPos } = toolbar

  const nudge = useCallback(
    (direction: NudgeDirection) => {
      const bar = toolbarRef.current
      const area = containerRef.current
      if (!bar || !area) return
      setNudgeMode(true)
      setToolbarPos((pos) => {
        const barBox = bar.getBoundingClientRect()
        const areaBox = area.getBoundingClientRect()
        const from = pos ?? { x: barBox.left - areaBox.left, y: barBox.top - areaBox.top }
        return nudgedPosition(from, direction, { width: area.offsetWidth - bar.offsetWidth, height: area.offsetHeight - bar.offsetHeight })
      })
    },
    [containerRef, setToolbarPos, toolbarRef],
  )

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const mod = event.ctrlKey || event.metaKey
      if (nudgeMode && event.key === 'Escape') {
        setNudgeMode(false)
        return
      }
      if (!floating || isTyping(event.target)) return
      if (mod && event.key === ';') {
        event.preventDefault()
        setNudgeMode((on) => !on)
        return
      }
      const direction = arrows[event.key]
      if (direction && (mod || (nudgeMode && !event.altKey && !event.shiftKey))) {
        event.preventDefault()
        nudge(direction)
      }
    }
    window.addEventListener('keydown', onKey)
    return () => window.removeEventListener('keydown', onKey)
  }, [floating, nudge, nudgeMode])

  return { nudgeMode, setNudgeMode, nudge }
}
