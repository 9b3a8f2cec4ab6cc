/** Sets the root's reading scale and list bullets, which the reading stylesheet follows. */
export function applyReadingStyles(scale: number, listStyle: string, bulletGlyph: string): void {
  const root = document.documentElement.style
  root.setProperty('--reading-scale', String(scale))
  root.setProperty('--bullet-marker', listStyle)
  root.setProperty('--bullet-glyph', bulletGlyph)
}
