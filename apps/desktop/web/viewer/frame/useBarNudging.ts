import { useCallback, useEffect, useState } from 'react'
import { nudgedPosition, type NudgeDirection } from '../../ui'
import type { DraggableToolbar } from '../../ui'

const arrows: Record<string, NudgeDirection> = {
  ArrowUp: 'up',
  ArrowDown: 'down',
  ArrowLeft: 'left',
  ArrowRight: 'right',
}

function isTyping(target: EventTarget | null): boolean {
  const element = target instanceof HTMLElement ? target : null
  if (!element) return false
  if (element.isContentEditable) return true
  if (element instanceof HTMLInputElement)
    return !['button', 'submit', 'reset', 'checkbox', 'radio'].includes(element.type)
  return element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement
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
        return nudgedPosition(from, direction, {
          viewWidth: area.offsetWidth,
          viewHeight: area.offsetHeight,
          sectionWidth: bar.offsetWidth,
          sectionHeight: bar.offsetHeight,
        })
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
