export const sidebarDragMinWidth = 260
export const sidebarDragMaxWidth = 560
export const sidebarCollapsedWidth = 72
export const mobileBreakpointQuery = '(min-width: 768px)'

/** The width a drag gives: the start width plus the pointer's travel, within the drag's range. */
export function clampSidebarDragWidth(startWidth: number, travel: number): number {
  return Math.min(sidebarDragMaxWidth, Math.max(sidebarDragMinWidth, startWidth + travel))
}
