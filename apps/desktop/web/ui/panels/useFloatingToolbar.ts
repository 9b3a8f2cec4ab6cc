import { useHotkey } from '@tanstack/react-hotkeys'
import { useCallback, useState } from 'react'
import { useDraggableToolbar, type DraggableToolbar } from './useDraggableToolbar'
import { useMediaQuery } from '../lib/use-media-query'
import { extraSmallQuery } from '../presets/viewport'
import { nudgedPosition, type NudgeDirection } from './nudge'

export interface FloatingToolbar {
  compact: boolean
  nudgeMode: boolean
  setNudgeMode: (on: boolean) => void
  nudgeToolbar: (direction: NudgeDirection) => void
  drag: DraggableToolbar
}

/** A control bar floating over a view: dragged, or nudged 8 px by its arrows and keys while `enabled`. */
export function useFloatingToolbar(enabled = true): FloatingToolbar {
  const [nudgeMode, setNudgeMode] = useState(false)
  const compact = useMediaQuery(extraSmallQuery)
  const drag = useDraggableToolbar()

  const { setToolbarPos, toolbarRef, containerRef } = drag
  const nudgeToolbar = useCallback(
    (direction: NudgeDirection) => {
      setNudgeMode(true)
      const section = toolbarRef.current
      const view = containerRef.current
      if (!section || !view) return
      setToolbarPos((stored) => {
        const from = stored ?? {
          x: section.getBoundingClientRect().left - view.getBoundingClientRect().left,
          y: section.getBoundingClientRect().top - view.getBoundingClientRect().top,
        }
        return nudgedPosition(from, direction, {
          viewWidth: view.clientWidth,
          viewHeight: view.clientHeight,
          sectionWidth: section.offsetWidth,
          sectionHeight: section.offsetHeight,
        })
      })
    },
    [setToolbarPos, toolbarRef, containerRef],
  )

  // These keys move the bar, so they work while the tour runs too; typing is left alone.
  useHotkey('Mod+;', () => setNudgeMode((on) => !on), { enabled, ignoreInputs: true })
  const withMod = { enabled, ignoreInputs: true }
  const inNudgeMode = { enabled: enabled && nudgeMode, ignoreInputs: true }
  useHotkey('Mod+ArrowUp', () => nudgeToolbar('up'), withMod)
  useHotkey('Mod+ArrowDown', () => nudgeToolbar('down'), withMod)
  useHotkey('Mod+ArrowLeft', () => nudgeToolbar('left'), withMod)
  useHotkey('Mod+ArrowRight', () => nudgeToolbar('right'), withMod)
  useHotkey('ArrowUp', () => nudgeToolbar('up'), inNudgeMode)
  useHotkey('ArrowDown', () => nudgeToolbar('down'), inNudgeMode)
  useHotkey('ArrowLeft', () => nudgeToolbar('left'), inNudgeMode)
  useHotkey('ArrowRight', () => nudgeToolbar('right'), inNudgeMode)
  useHotkey('Escape', () => setNudgeMode(false), { enabled: enabled && nudgeMode, ignoreInputs: false })

  return { compact, nudgeMode, setNudgeMode, nudgeToolbar, drag }
}
