/** The most panes a window may show: 1 when extra-small, 2 when narrow, otherwise unlimited. */
export function maxPanesFor(isNarrow: boolean, isExtraSmall: boolean): number {
  if (isExtraSmall) return 1
  if (isNarrow) return 2
  return Number.POSITIVE_INFINITY
}

/**
 * The panes to close so that at most `maxPanes` stay open: the latest in the panel
 * order go first; open panes missing from the order are never chosen.
 */
export function panesToEvict<Id extends string>(
  openPaneIds: readonly Id[],
  maxPanes: number,
  panelOrder: readonly Id[],
): Id[] {
  if (!Number.isFinite(maxPanes) || openPaneIds.length <= maxPanes) return []
  const open = new Set(openPaneIds)
  const excess = openPaneIds.length - maxPanes
  return [...panelOrder]
    .reverse()
    .filter((id) => open.has(id))
    .slice(0, excess)
}
