import { maxPanesFor, panesToEvict } from './pane-caps'

describe('maxPanesFor', () => {
  it.each([
    [true, true, 1],
    [false, true, 1],
    [true, false, 2],
    [false, false, Number.POSITIVE_INFINITY],
  ])('narrow %s, extra-small %s → %d', (isNarrow, isExtraSmall, expected) => {
    expect(maxPanesFor(isNarrow, isExtraSmall)).toBe(expected)
  })
})

describe('panesToEvict', () => {
  const order = ['transcript', 'notes', 'document', 'bookmarks']

  it.each([
    [['transcript', 'notes', 'document'], 2, ['document']],
    [['transcript', 'notes', 'document'], 1, ['document', 'notes']],
    [['transcript', 'notes', 'document'], Number.POSITIVE_INFINITY, []],
    [['transcript', 'notes'], 2, []],
    [['notes', 'document', 'transcript'], 2, ['document']],
    [['transcript', 'assistant', 'notes'], 1, ['notes', 'transcript']],
    [['assistant', 'video', 'notes'], 1, ['notes']],
  ])('open %j, max %d → %j', (open, max, expected) => {
    expect(panesToEvict(open, max, order)).toEqual(expected)
  })
})
