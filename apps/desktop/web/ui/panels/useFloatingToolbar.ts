import { useMediaQuery } from '../lib/use-media-query'
import { extraSmallQuery } from '../presets/viewport'
import type { NudgeDirection } from './nudge'
import { useBarNudging } from './useBarNudging'
import { useDraggableToolbar, type DraggableToolbar } from './useDraggableToolbar'

export interface FloatingToolbar {
  compact: boolean
  nudgeMode: boolean
  setNudgeMode: (on: boolean) => void
  nudgeToolbar: (direction: NudgeDirection) => void
  drag: DraggableToolbar
}

/**
 * A control bar floating over a view: dragged, or nudged 8 px by its arrows, and by its keys while
 * `enabled` and `keysOn`.
 */
export function useFloatingToolbar(enabled = true, keysOn = true): FloatingToolbar {
  const compact = useMediaQuery(extraSmallQuery)
  const drag = useDraggableToolbar()
  const { nudgeMode, setNudgeMode, nudge } = useBarNudging(drag, enabled, keysOn)
  return { compact, nudgeMode, setNudgeMode, nudgeToolbar: nudge, drag }
}
