import {
  addPanelToLayout,
  collectLayoutPanelIds,
  normalizeLayout,
  removePanelFromLayout,
  type LayoutNode,
  panesToEvict,
} from '../../ui'

export const minPaneSizePx = 258
const keptShare = 70

/** Opens or closes a panel: an open one closes; a new one joins beside the layout, as a column when a row would be too narrow. */
export function togglePanel(
  layout: LayoutNode | null,
  panelId: string,
  width: number,
  height: number,
): LayoutNode | null {
  if (collectLayoutPanelIds(layout).has(panelId)) return normalizeLayout(removePanelFromLayout(layout, panelId))
  if (layout === null) return panelId
  return addPanelToLayout(layout, panelId, width, height, minPaneSizePx, minPaneSizePx)
}

/**
 * The viewer's toggle: with the cap reached, opening a panel replaces the open panel latest
 * in the panel order, so the rest stay as a row beside the new one.
 */
export function togglePanelCapped(
  layout: LayoutNode | null,
  panelId: string,
  panelOrder: readonly string[],
  maxPanes: number,
  width: number,
  height: number,
): LayoutNode | null {
  const open = collectLayoutPanelIds(layout)
  if (!open.has(panelId) && open.size >= maxPanes) {
    const replaced = [...panelOrder].reverse().find((id) => open.has(id) && id !== panelId)
    if (replaced !== undefined) {
      const rest = normalizeLayout(removePanelFromLayout(layout, replaced))
      return rest === null ? panelId : { direction: 'row', first: rest, second: panelId, splitPercentage: keptShare }
    }
  }
  return togglePanel(layout, panelId, width, height)
}

/** Closes the panels over the cap, latest in the panel order first. */
export function applyPaneCap(
  layout: LayoutNode | null,
  panelOrder: readonly string[],
  maxPanes: number,
): LayoutNode | null {
  const open = [...collectLayoutPanelIds(layout)]
  let capped = layout
  for (const id of panesToEvict(open, maxPanes, panelOrder)) capped = normalizeLayout(removePanelFromLayout(capped, id))
  return capped
}
