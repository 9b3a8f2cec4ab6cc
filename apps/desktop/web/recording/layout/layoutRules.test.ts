import { collectLayoutPanelIds, type LayoutNode } from '../../ui'
import {
  acceptLayoutChange,
  capRecordingLayout,
  initialRecordingLayout,
  openRecordingPanels,
  togglePanelInLayout,
} from './layoutRules'
import { defaultRecordingLayout } from './recordingPanels'
import { parseRecordingLayout } from './storedLayout'

const everything = { captions: true, slides: true }
const three: LayoutNode = {
  direction: 'row',
  first: { direction: 'row', first: 'captions', second: 'notes', splitPercentage: 50 },
  second: 'slides',
  splitPercentage: 66,
}
const wide = { paneCap: Infinity, width: 1200, height: 700 }

describe('the recording panel layout', () => {
  it.each([
    ['nothing stored', undefined, everything, defaultRecordingLayout],
    ['nothing stored, no captions', undefined, { captions: false, slides: true }, 'notes'],
    [
      'slides stored without a converter',
      three,
      { captions: true, slides: false },
      { direction: 'row', first: 'captions', second: 'notes', splitPercentage: 50 },
    ],
    ['every panel closed', null, everything, null],
  ] as const)('opens with %s', (_, stored, available, expected) => {
    expect(initialRecordingLayout(stored as LayoutNode | null | undefined, available)).toEqual(expected)
  })

  it.each([
    // cap, open before, opened, open after
    [Infinity, ['captions', 'notes'], 'slides', ['notes', 'captions', 'slides']],
    [2, ['captions', 'notes'], 'slides', ['notes', 'slides']],
    [2, ['notes', 'slides'], 'captions', ['notes', 'captions']],
    [1, ['notes'], 'captions', ['captions']],
    [1, ['captions'], 'notes', ['notes']],
  ] as const)('with a cap of %s panes and %o open, opening %s leaves %o', (paneCap, before, opened, after) => {
    const layout = before
      .slice(1)
      .reduce<LayoutNode>((tree, panel) => ({ direction: 'row', first: tree, second: panel }), before[0])
    const next = togglePanelInLayout(layout, opened, everything, { ...wide, paneCap })
    expect(openRecordingPanels(next).sort()).toEqual([...after].sort())
  })

  it('closes an open panel, opens one alone into an empty area, and ignores captions that are not offered', () => {
    expect(togglePanelInLayout(defaultRecordingLayout, 'captions', everything, wide)).toBe('notes')
    expect(togglePanelInLayout(null, 'slides', everything, wide)).toBe('slides')
    expect(togglePanelInLayout('notes', 'captions', { captions: false, slides: true }, wide)).toBe('notes')
  })

  it('puts a new panel below when beside it would be under 258 px wide', () => {
    expect(togglePanelInLayout('notes', 'slides', everything, { paneCap: Infinity, width: 700, height: 900 })).toEqual({
      direction: 'column',
      first: 'notes',
      second: 'slides',
      splitPercentage: 70,
    })
  })

  it.each([
    [Infinity, ['notes', 'captions', 'slides']],
    [2, ['notes', 'captions']],
    [1, ['notes']],
  ])('a cap of %s panes keeps %o', (cap, kept) => {
    expect(openRecordingPanels(capRecordingLayout(three, cap))).toEqual(kept)
  })

  it('refuses a resize that squeezes a pane under 258 px, but not a move or a resize that grows it', () => {
    const current: LayoutNode = { direction: 'row', first: 'captions', second: 'notes', splitPercentage: 65 }
    const squeezed = { ...current, splitPercentage: 80 } // notes 200 px of 1000
    const grown = { ...current, splitPercentage: 60 }
    const moved: LayoutNode = { direction: 'column', first: 'notes', second: 'captions', splitPercentage: 90 }
    expect(acceptLayoutChange(squeezed, current, 1000, 700)).toBe(current)
    expect(acceptLayoutChange(grown, current, 1000, 700)).toEqual(grown)
    expect(acceptLayoutChange(moved, current, 1000, 700)).toEqual(moved)
  })
})

describe('the stored recording layout', () => {
  it.each([
    ['a binary tree', JSON.stringify(three)],
    [
      'the tiles\u2019 n-ary tree',
      JSON.stringify({ type: 'split', direction: 'row', children: ['notes', 'captions'], splitPercentages: [40, 60] }),
    ],
    ['one panel', '"notes"'],
  ])('reads %s', (_, text) => {
    expect(collectLayoutPanelIds(parseRecordingLayout(text)).size).toBeGreaterThan(0)
  })

  it('reads the JSON null as every panel closed', () => {
    expect(parseRecordingLayout('null')).toBeNull()
  })

  it.each([
    ['text that is not JSON', '{"direction":'],
    ['an unknown panel', '"transcript"'],
    ['a panel twice', JSON.stringify({ direction: 'row', first: 'notes', second: 'notes' })],
    [
      'a share out of range',
      JSON.stringify({ direction: 'row', first: 'notes', second: 'captions', splitPercentage: 140 }),
    ],
    ['a stray field', JSON.stringify({ direction: 'row', first: 'notes', second: 'captions', script: 'x' })],
    ['a number', '42'],
  ])('refuses %s', (_, text) => {
    expect(() => parseRecordingLayout(text)).toThrow()
  })
})
