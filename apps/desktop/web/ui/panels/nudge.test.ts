import { nudgedPosition } from './nudge'

const bounds = { viewWidth: 1000, viewHeight: 700, sectionWidth: 400, sectionHeight: 80 }

describe('nudging the floating bar', () => {
  it.each([
    ['right', { x: 100, y: 100 }, { x: 108, y: 100 }],
    ['left', { x: 100, y: 100 }, { x: 92, y: 100 }],
    ['down', { x: 100, y: 100 }, { x: 100, y: 108 }],
    ['up', { x: 100, y: 100 }, { x: 100, y: 92 }],
    ['left', { x: 0, y: 100 }, { x: 0, y: 100 }],
    ['left', { x: 5, y: 100 }, { x: 0, y: 100 }],
    ['up', { x: 100, y: 3 }, { x: 100, y: 0 }],
    ['right', { x: 598, y: 100 }, { x: 600, y: 100 }],
    ['right', { x: 600, y: 100 }, { x: 600, y: 100 }],
    ['down', { x: 100, y: 619 }, { x: 100, y: 620 }],
  ] as const)('%s from %o lands at %o', (direction, from, to) => {
    expect(nudgedPosition(from, direction, bounds)).toEqual(to)
  })

  it('pins a section wider than the view to its left edge', () => {
    expect(nudgedPosition({ x: 10, y: 10 }, 'right', { ...bounds, sectionWidth: 1200 })).toEqual({ x: 0, y: 10 })
  })
})
