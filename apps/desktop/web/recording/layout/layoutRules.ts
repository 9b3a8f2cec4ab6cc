import {
  addPanelToLayout,
  collectLayoutPanelIds,
  constrainLayoutResize,
  normalizeLayout,
  removePanelFromLayout,
  type LayoutNode,
} from '../../ui'
import { panesToEvict } from '../../ui/presets/pane-caps'
import {
  defaultRecordingLayout,
  isPanelAvailable,
  minPanePx,
  recordingPanelOrder,
  type PanelAvailability,
  type RecordingPanelId,
} from './recordingPanels'

// The recording view's panel rules, pure: what to open, close, evict and refuse.

const without = (layout: LayoutNode | null, panel: RecordingPanelId) =>
  normalizeLayout(removePanelFromLayout(layout, panel))

export function openRecordingPanels(layout: LayoutNode | null): RecordingPanelId[] {
  return recordingPanelOrder.filter((panel) => collectLayoutPanelIds(layout).has(panel))
}

/** The layout at mount: the stored one (undefined: none usable) less the panels not offered. */
export function initialRecordingLayout(
  stored: LayoutNode | null | undefined,
  available: PanelAvailability,
): LayoutNode | null {
  let layout = stored === undefined ? defaultRecordingLayout : stored
  if (!available.slides) layout = without(layout, 'slides')
  if (!available.captions) layout = without(layout, 'captions')
  return layout
}

export interface PanelSpace {
  /** The most panes the window allows (Infinity: no cap). */
  paneCap: number
  width: number
  height: number
}

/** Opens or closes one panel; an open panel beyond the cap evicts the one latest in the order. */
export function togglePanelInLayout(
  layout: LayoutNode | null,
  panel: RecordingPanelId,
  available: PanelAvailability,
  space: PanelSpace,
): LayoutNode | null {
  if (!isPanelAvailable(panel, available)) return layout
  const open = openRecordingPanels(layout)
  if (open.includes(panel)) return without(layout, panel)
  if (layout === null || open.length === 0) return panel
  if (open.length >= space.paneCap) {
    const victim = [...recordingPanelOrder].reverse().find((id) => id !== panel && open.includes(id))
    const rest = victim === undefined ? layout : without(layout, victim)
    if (rest === null) return panel
    return addPanelToLayout(rest, panel, space.width, space.height, minPanePx, minPanePx)
  }
  return addPanelToLayout(layout, panel, space.width, space.height, minPanePx, minPanePx)
}

/** Closes panels from the end of the order until the cap is kept. */
export function capRecordingLayout(layout: LayoutNode | null, paneCap: number): LayoutNode | null {
  return panesToEvict(openRecordingPanels(layout), paneCap, recordingPanelOrder).reduce(without, layout)
}

/** A dragged or resized layout, or the current one when it would squeeze a pane under the minimum. */
export function acceptLayoutChange(
  proposed: LayoutNode | null,
  current: LayoutNode | null,
  width: number,
  height: number,
): LayoutNode | null {
  return constrainLayoutResize(normalizeLayout(proposed), current, width, height, minPanePx, minPanePx)
}
