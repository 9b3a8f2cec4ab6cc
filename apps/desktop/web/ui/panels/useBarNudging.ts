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
 * Typing in a text field or editor is left alone. The keys ignore the tour's default, so they follow
 * `keysOn` alone: a view whose keys go quiet during the tour passes false while it runs.
 */
export function useBarNudging(drag: DraggableToolbar, floating: boolean, keysOn = true): BarNudging {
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

  const whileFloating = { enabled: keysOn && floating, ignoreInputs: true }
  const inNudgeMode = { enabled: keysOn && floating && nudgeMode, ignoreInputs: true }
  useHotkey('Mod+;', () => setNudgeMode((on) => !on), whileFloating)
  useHotkey('Mod+ArrowUp', () => nudge('up'), whileFloating)
  useHotkey('Mod+ArrowDown', () => nudge('down'), whileFloating)
  useHotkey('Mod+ArrowLeft', () => nudge('left'), whileFloating)
  useHotkey('Mod+ArrowRight', () => nudge('right'), whileFloating)
  useHotkey('ArrowUp', () => nudge('up'), inNudgeMode)
  useHotkey('ArrowDown', () => nudge('down'), inNudgeMode)
  useHotkey('ArrowLeft', () => nudge('left'), inNudgeMode)
  useHotkey('ArrowRight', () => nudge('right'), inNudgeMode)
  useHotkey('Escape', () => setNudgeMode(false), { enabled: keysOn && nudgeMode, ignoreInputs: false })

  return { nudgeMode, setNudgeMode, nudge }
}
