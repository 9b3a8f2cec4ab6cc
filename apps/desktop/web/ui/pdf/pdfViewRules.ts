// The PDF viewer's arithmetic: zoom steps, page size, paging by wheel and the overview's size.

/** The toolbar's tooltips open after this. */
export const pdfTooltipDelayMs = 300

export const pdfZoomSteps = [50, 75, 100, 125, 150, 200, 300] as const
export const defaultZoom = 100

const minZoom = 50
const maxZoom = 300

/** The next step up or down from any zoom, staying at the ends. */
export function nextZoomStep(current: number, direction: 'in' | 'out'): number {
  if (direction === 'in') return pdfZoomSteps.find((step) => step > current) ?? maxZoom
  return [...pdfZoomSteps].reverse().find((step) => step < current) ?? minZoom
}

export function clampPage(target: number, pageCount: number): number {
  return Math.min(Math.max(target, 1), Math.max(pageCount, 1))
}

/** Padding on each side of the page inside the scrolling area. */
export const pagePaddingPx = 16

/** 100 % fits the page 32 px inside the content box; there is no separate fit mode. */
export function pageWidthFor(containerWidth: number, zoom: number): number {
  return Math.round(((containerWidth - 2 * pagePaddingPx) * zoom) / 100)
}

const wheelThreshold = 30

/** The page a wheel turn goes to, or null when the wheel only scrolls. */
export function pageForWheel(deltaY: number, zoom: number, page: number, pageCount: number): number | null {
  if (pageCount <= 1 || zoom > defaultZoom) return null
  if (deltaY > wheelThreshold && page < pageCount) return page + 1
  if (deltaY < -wheelThreshold && page > 1) return page - 1
  return null
}

export interface OverviewSize {
  width: number
  height: number
}

export const defaultOverviewSize: OverviewSize = { width: 400, height: 300 }
const minOverview: OverviewSize = { width: 200, height: 150 }

/** The overview dragged by its grip: at least 200 × 150, at most 80 % × 70 % of the window. */
export function resizedOverview(
  start: OverviewSize,
  dx: number,
  dy: number,
  windowWidth: number,
  windowHeight: number,
): OverviewSize {
  const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high))
  return {
    width: clamp(start.width + dx, minOverview.width, windowWidth * 0.8),
    height: clamp(start.height + dy, minOverview.height, windowHeight * 0.7),
  }
}
