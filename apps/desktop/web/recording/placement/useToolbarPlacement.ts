import { useCallback, useState } from 'react'
import type { DraggableToolbar, NudgeDirection } from '../../ui'
import { useMediaQuery, useFloatingToolbar } from '../../ui'
import { readToolbarDocked, writeToolbarDocked } from '../view/toolbarDockPreference'

// Docking needs a window wider than this query's 1,024 px.
const dockingTooNarrowQuery = '(max-width: 1024px)'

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
  const tooNarrowToDock = useMediaQuery(dockingTooNarrowQuery)
  const docked = toolbarDocked && !tooNarrowToDock
  // The recording view's bar keeps its keys during the tour.
  const floating = useFloatingToolbar(!docked)
  const { setNudgeMode } = floating

  const setToolbarDocked = useCallback(
    (next: boolean) => {
      setDockedState(next)
      if (next) setNudgeMode(false)
      writeToolbarDocked(next)
    },
    [setNudgeMode],
  )

  return { docked, toolbarDocked, setToolbarDocked, ...floating }
}
