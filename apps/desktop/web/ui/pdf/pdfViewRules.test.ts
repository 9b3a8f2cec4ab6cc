import { clampPage, nextZoomStep, pageForWheel, pageWidthFor, resizedOverview } from './pdfViewRules'

describe('the PDF viewer rules', () => {
  it('steps the zoom through its seven steps and stays at either end', () => {
    const walk = (from: number, direction: 'in' | 'out', steps: number) => {
      const seen: number[] = []
      let zoom = from
      for (let i = 0; i < steps; i++) seen.push((zoom = nextZoomStep(zoom, direction)))
      return seen
    }
    expect(walk(100, 'in', 5)).toEqual([125, 150, 200, 300, 300])
    expect(walk(300, 'out', 7)).toEqual([200, 150, 125, 100, 75, 50, 50])
    // A zoom between steps goes to the neighbouring step.
    expect(nextZoomStep(110, 'in')).toBe(125)
    expect(nextZoomStep(110, 'out')).toBe(100)
  })

  it.each([
    [632, 100, 600],
    [632, 150, 900],
    [632, 50, 300],
    [600, 100, 568],
  ])('draws a %i px content box at %i %% as %i px', (width, zoom, page) => {
    expect(pageWidthFor(width, zoom)).toBe(page)
  })

  it.each([
    // delta, zoom, page, pages, target
    [31, 100, 1, 12, 2],
    [25, 100, 1, 12, null],
    [-31, 100, 2, 12, 1],
    [-31, 100, 1, 12, null],
    [31, 100, 12, 12, null],
    [31, 100, 1, 1, null],
    [31, 125, 1, 12, null],
    [31, 50, 3, 12, 4],
  ])('a wheel delta of %i at %i %% on page %i of %i goes to %s', (delta, zoom, page, pages, target) => {
    expect(pageForWheel(delta, zoom, page, pages)).toBe(target)
  })

  it('keeps navigation inside the document', () => {
    expect([clampPage(0, 5), clampPage(6, 5), clampPage(3, 5), clampPage(1, 0)]).toEqual([1, 5, 3, 1])
  })

  it('keeps the overview between 200 × 150 px and 80 % × 70 % of the window', () => {
    const start = { width: 400, height: 300 }
    expect(resizedOverview(start, 5000, 5000, 1000, 800)).toEqual({ width: 800, height: 560 })
    expect(resizedOverview(start, -5000, -5000, 1000, 800)).toEqual({ width: 200, height: 150 })
    expect(resizedOverview(start, 50, -20, 1000, 800)).toEqual({ width: 450, height: 280 })
  })
})
