import { notesPanelWidthForKey, notesPanelWidthLimits } from './notesPanelWidth'

describe('notes panel width', () => {
  it.each([
    [800, { min: 258, max: 542 }],
    [400, { min: 258, max: 258 }],
    [0, { min: 258, max: 258 }],
  ])('in a view %i px wide the limits are %o', (width, limits) => {
    expect(notesPanelWidthLimits(width)).toEqual(limits)
  })

  const limits = notesPanelWidthLimits(800)
  it.each([
    ['ArrowLeft', 320, 336],
    ['ArrowUp', 320, 336],
    ['ArrowRight', 320, 304],
    ['ArrowDown', 320, 304],
    ['PageUp', 320, 416],
    ['PageDown', 320, 258],
    ['PageUp', 500, 542],
    ['Home', 500, 258],
    ['End', 300, 542],
  ])('%s from %i px gives %i px, inside the limits', (key, width, expected) => {
    expect(notesPanelWidthForKey(key, width, limits)).toBe(expected)
  })

  it('leaves other keys alone', () => {
    expect(notesPanelWidthForKey('Enter', 320, limits)).toBeNull()
    expect(notesPanelWidthForKey('a', 320, limits)).toBeNull()
  })
})
