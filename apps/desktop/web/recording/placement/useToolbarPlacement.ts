import { useHotkey } from '@tanstack/react-hotkeys'
import { useCallback, useState } from 'react'
import { useDraggableToolbar, type DraggableToolbar } from '../../shell/panels/useDraggableToolbar'
import { useMediaQuery } from '../../ui'
import { readToolbarDocked, writeToolbarDocked } from '../view/toolbarDockPreference'
import { nudgedPosition, type NudgeDirection } from './nudge'

// Docking needs a window wider than this query's 1,024 px.
const dockingTooNarrowQuery = '(max-width: 1024px)'
const compactQuery = '(max-width: 450px)'

export interface ToolbarPlacement {
  docked: boolean
  compact: boolean
  toolbarDocked: boolean
  setToolbarDocked: (docked: boolean) => void
  nudgeMode: boolean
  setNudgeMode: (on: boolean) => void
  nudgeToolbar: (direction: NudgeDirection) => void
  drag: DraggableToolbar
}

/** Where the control bar sits: docked in the header, or floating where the user dragged or nudged it. */
export function useToolbarPlacement(): ToolbarPlacement {
  const [toolbarDocked, setDockedState] = useState(readToolbarDocked)
  const [nudgeMode, setNudgeMode] = useState(false)
  const tooNarrowToDock = useMediaQuery(dockingTooNarrowQuery)
  const compact = useMediaQuery(compactQuery)
  const drag = useDraggableToolbar()
  const docked = toolbarDocked && !tooNarrowToDock
  const floating = !docked

  const setToolbarDocked = useCallback((next: boolean) => {
    setDockedState(next)
    if (next) setNudgeMode(false)
    writeToolbarDocked(next)
  }, [])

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
  useHotkey('Mod+;', () => setNudgeMode((on) => !on), { enabled: floating, ignoreInputs: true })
  const withMod = { enabled: floating, ignoreInputs: true }
  const inNudgeMode = { enabled: floating && nudgeMode, ignoreInputs: true }
  useHotkey('Mod+ArrowUp', () => nudgeToolbar('up'), withMod)
  useHotkey('Mod+ArrowDown', () => nudgeToolbar('down'), withMod)
  useHotkey('Mod+ArrowLeft', () => nudgeToolbar('left'), withMod)
  useHotkey('Mod+ArrowRight', () => nudgeToolbar('right'), withMod)
  useHotkey('ArrowUp', () => nudgeToolbar('up'), inNudgeMode)
  useHotkey('ArrowDown', () => nudgeToolbar('down'), inNudgeMode)
  useHotkey('ArrowLeft', () => nudgeToolbar('left'), inNudgeMode)
  useHotkey('ArrowRight', () => nudgeToolbar('right'), inNudgeMode)
  useHotkey('Escape', () => setNudgeMode(false), { enabled: floating && nudgeMode, ignoreInputs: false })

  return { docked, compact, toolbarDocked, setToolbarDocked, nudgeMode, setNudgeMode, nudgeToolbar, drag }
}
