import type { ToolbarPosition } from './useDraggableToolbar'

export type NudgeDirection = 'up' | 'down' | 'left' | 'right'

export const nudgeStepPx = 8

export interface NudgeBounds {
  viewWidth: number
  viewHeight: number
  sectionWidth: number
  sectionHeight: number
}

/** One 8 px step of the floating bar, kept inside the view. */
export function nudgedPosition(from: ToolbarPosition, direction: NudgeDirection, bounds: NudgeBounds): ToolbarPosition {
  const dx = direction === 'right' ? nudgeStepPx : direction === 'left' ? -nudgeStepPx : 0
  const dy = direction === 'down' ? nudgeStepPx : direction === 'up' ? -nudgeStepPx : 0
  const clamp = (value: number, max: number) => Math.min(Math.max(value, 0), Math.max(max, 0))
  return {
    x: clamp(from.x + dx, bounds.viewWidth - bounds.sectionWidth),
    y: clamp(from.y + dy, bounds.viewHeight - bounds.sectionHeight),
  }
}
