import { useHotkey } from '@tanstack/react-hotkeys'
import { useCallback, useState } from 'react'
import { nudgedPosition, type NudgeDirection } from './nudge'
import type { DraggableToolbar } from './useDraggableToolbar'

export interface BarNudging {
  nudgeMode: boolean
  setNudgeMode: (on: boolean) => void
  nudge: (direction: NudgeDirection) => void
}

/**
 * Moving a floating bar from the keyboard, 8 px a step: Mod+; toggles nudge mode and Mod+arrows nudge
 * while `floating`; plain arrows nudge too while nudge mode is on; Escape ends it wherever the focus is.
 * Typing in a text field or editor is left alone, and the keys work while the tour runs.
 */
export function useBarNudging(drag: DraggableToolbar, floating: boolean): BarNudging {
  const [nudgeMode, setNudgeMode] = useState(false)
  const { setToolbarPos, toolbarRef, containerRef } = drag

  const nudge = useCallback(
    (direction: NudgeDirection) => {
      setNudgeMode(true)
      const bar = toolbarRef.current
      const view = containerRef.current
      if (!bar || !view) return
      setToolbarPos((stored) => {
        const barBox = bar.getBoundingClientRect()
        const viewBox = view.getBoundingClientRect()
        const from = stored ?? { x: barBox.left - viewBox.left, y: barBox.top - viewBox.top }
        return nudgedPosition(from, direction, {
          viewWidth: view.clientWidth,
          viewHeight: view.clientHeight,
          sectionWidth: bar.offsetWidth,
          sectionHeight: bar.offsetHeight,
        })
      })
    },
    [setToolbarPos, toolbarRef, containerRef],
  )

  const whileFloating = { enabled: floating, ignoreInputs: true }
  const inNudgeMode = { enabled: floating && nudgeMode, ignoreInputs: true }
  useHotkey('Mod+;', () => setNudgeMode((on) => !on), whileFloating)
  useHotkey('Mod+ArrowUp', () => nudge('up'), whileFloating)
  useHotkey('Mod+ArrowDown', () => nudge('down'), whileFloating)
  useHotkey('Mod+ArrowLeft', () => nudge('left'), whileFloating)
  useHotkey('Mod+ArrowRight', () => nudge('right'), whileFloating)
  useHotkey('ArrowUp', () => nudge('up'), inNudgeMode)
  useHotkey('ArrowDown', () => nudge('down'), inNudgeMode)
  useHotkey('ArrowLeft', () => nudge('left'), inNudgeMode)
  useHotkey('ArrowRight', () => nudge('right'), inNudgeMode)
  useHotkey('Escape', () => setNudgeMode(false), { enabled: nudgeMode, ignoreInputs: false })

  return { nudgeMode, setNudgeMode, nudge }
}
