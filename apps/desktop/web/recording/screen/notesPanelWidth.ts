// The screen recording's notes panel: how wide it may be in a view, and what the keys on its
// resize handle do to that width.

export const notesPanelMinWidthPx = 258
export const defaultNotesPanelWidthPx = 320
const arrowStepPx = 16
const pageStepPx = 96

export interface WidthLimits {
  min: number
  max: number
}

/** At least 258 px; at most what leaves 258 px of the view beside it. */
export function notesPanelWidthLimits(containerWidth: number): WidthLimits {
  return { min: notesPanelMinWidthPx, max: Math.max(notesPanelMinWidthPx, containerWidth - notesPanelMinWidthPx) }
}

export function clampWidth(width: number, limits: WidthLimits): number {
  return Math.min(Math.max(width, limits.min), limits.max)
}

/** The width a key on the handle sets, or null for a key it leaves alone. Left and up widen: the panel is on the right. */
export function notesPanelWidthForKey(key: string, width: number, limits: WidthLimits): number | null {
  const next: Record<string, number> = {
    ArrowLeft: width + arrowStepPx,
    ArrowUp: width + arrowStepPx,
    ArrowRight: width - arrowStepPx,
    ArrowDown: width - arrowStepPx,
    PageUp: width + pageStepPx,
    PageDown: width - pageStepPx,
    Home: limits.min,
    End: limits.max,
  }
  return key in next ? clampWidth(next[key]!, limits) : null
}
