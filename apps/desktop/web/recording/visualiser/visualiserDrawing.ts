// The drawing rules of the level meter, kept apart from the canvas so they can be checked alone.

export const barGapPx = 3
export const fadeRate = 0.12
export const minimumDrawnValue = 0.08

/** Bars on each side: at least 4, at most 40, no more than half the bins or one per 14 px. */
export function barsPerSide(bins: number, widthPx: number): number {
  return Math.max(4, Math.min(Math.floor(bins / 2), 40, Math.floor(widthPx / 14)))
}

/** The bin a bar shows: bins (half − 1) down to 0 on the left, 0 up on the right. */
export function binOfBar(bar: number, perSide: number): number {
  return bar < perSide ? perSide - 1 - bar : bar - perSide
}

export function barWidth(widthPx: number, bars: number): number {
  return (widthPx - (bars - 1) * barGapPx) / bars
}

/** The level factor after one frame: 12 % closer to the target, snapped within 0.001. */
export function nextLevelFactor(factor: number, target: number): number {
  const next = factor + (target - factor) * fadeRate
  return Math.abs(target - next) < 0.001 ? target : next
}

/** The theme's bar colour as "r, g, b": the root's custom property, else the built-in one. */
export function readVisualiserColour(root: HTMLElement = document.documentElement): string {
  const dark = root.classList.contains('dark')
  const value = getComputedStyle(root)
    .getPropertyValue(dark ? '--visualiser-colour-dark' : '--visualiser-colour-light')
    .trim()
  if (value) return value
  return dark ? '255, 255, 255' : '45, 36, 56'
}

export interface BarCanvas {
  fillStyle: string | CanvasGradient | CanvasPattern
  beginPath(): void
  moveTo(x: number, y: number): void
  lineTo(x: number, y: number): void
  quadraticCurveTo(cpx: number, cpy: number, x: number, y: number): void
  closePath(): void
  fill(): void
  fillRect(x: number, y: number, w: number, h: number): void
}

/** The faint line along the bottom edge shown when there is nothing to draw. */
export function drawBaseline(canvas: BarCanvas, rgb: string, width: number, height: number): void {
  canvas.fillStyle = `rgba(${rgb}, 0.15)`
  canvas.fillRect(0, height - 2, width, 2)
}

/** One frame of bars from byte frequency data; returns how many bars were drawn. */
export function drawBars(
  canvas: BarCanvas,
  bins: Uint8Array,
  factor: number,
  rgb: string,
  width: number,
  height: number,
): number {
  const perSide = barsPerSide(bins.length, width)
  const bars = perSide * 2
  const widthOfBar = barWidth(width, bars)
  const radius = Math.min(widthOfBar / 2, 4)
  let drawn = 0
  for (let bar = 0; bar < bars; bar += 1) {
    const value = ((bins[binOfBar(bar, perSide)] ?? 0) / 255) * factor
    if (value < minimumDrawnValue) continue
    const x = bar * (widthOfBar + barGapPx)
    const top = height - value * 0.9 * height
    canvas.fillStyle = `rgba(${rgb}, ${0.4 + 0.6 * value})`
    canvas.beginPath()
    canvas.moveTo(x, height)
    canvas.lineTo(x, top + radius)
    canvas.quadraticCurveTo(x, top, x + radius, top)
    canvas.lineTo(x + widthOfBar - radius, top)
    canvas.quadraticCurveTo(x + widthOfBar, top, x + widthOfBar, top + radius)
    canvas.lineTo(x + widthOfBar, height)
    canvas.closePath()
    canvas.fill()
    drawn += 1
  }
  return drawn
}
