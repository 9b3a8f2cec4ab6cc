import {
  barsPerSide,
  binOfBar,
  drawBars,
  drawBaseline,
  nextLevelFactor,
  readVisualiserColour,
  type BarCanvas,
} from './visualiserDrawing'

function recordingCanvas() {
  const fills: string[] = []
  const canvas: BarCanvas = {
    fillStyle: '',
    beginPath: () => {},
    moveTo: () => {},
    lineTo: () => {},
    quadraticCurveTo: () => {},
    closePath: () => {},
    fill: () => void fills.push(String(canvas.fillStyle)),
    fillRect: () => void fills.push(`rect ${String(canvas.fillStyle)}`),
  }
  return { canvas, fills }
}

describe('audio level visualiser', () => {
  it.each([
    [280, 20],
    [40, 4],
    [1000, 40],
  ])('a canvas %i px wide shows %i bars a side', (width, perSide) => {
    expect(barsPerSide(128, width)).toBe(perSide)
  })

  it('mirrors the bins so the lowest frequencies meet in the middle', () => {
    expect(Array.from({ length: 8 }, (_, bar) => binOfBar(bar, 4))).toEqual([3, 2, 1, 0, 0, 1, 2, 3])
  })

  it('draws no bar for silence, and one per loud bin on each side', () => {
    const quiet = recordingCanvas()
    expect(drawBars(quiet.canvas, new Uint8Array(128).fill(10), 1, '1, 2, 3', 280, 40)).toBe(0)
    expect(quiet.fills).toEqual([])
    const bins = new Uint8Array(128)
    bins[0] = 255
    const loud = recordingCanvas()
    expect(drawBars(loud.canvas, bins, 1, '1, 2, 3', 280, 40)).toBe(2)
    expect(loud.fills).toEqual(['rgba(1, 2, 3, 1)', 'rgba(1, 2, 3, 1)'])
    // Faded nearly out, the same bins draw nothing.
    expect(drawBars(recordingCanvas().canvas, bins, 0.05, '1, 2, 3', 280, 40)).toBe(0)
  })

  it('the baseline is faint', () => {
    const { canvas, fills } = recordingCanvas()
    drawBaseline(canvas, '1, 2, 3', 100, 20)
    expect(fills).toEqual(['rect rgba(1, 2, 3, 0.15)'])
  })

  it('fades 12 % of the way each frame and snaps within 0.001', () => {
    expect(nextLevelFactor(1, 0)).toBeCloseTo(0.88)
    let factor = 1
    let frames = 0
    while (factor !== 0) {
      factor = nextLevelFactor(factor, 0)
      frames += 1
    }
    expect(frames).toBeGreaterThan(10)
    expect(frames).toBeLessThan(100)
  })

  it('takes the theme colour from the root, by light or dark', () => {
    const root = document.documentElement
    root.style.setProperty('--visualiser-colour-light', ' 10, 20, 30 ')
    expect(readVisualiserColour(root)).toBe('10, 20, 30')
    root.classList.add('dark')
    expect(readVisualiserColour(root)).toBe('255, 255, 255')
    root.classList.remove('dark')
    root.style.removeProperty('--visualiser-colour-light')
    expect(readVisualiserColour(root)).toBe('45, 36, 56')
  })
})
