import { describe, expect, it } from 'vitest'
import {
  addPanelToLayout,
  collectLayoutPanelIds,
  constrainLayoutResize,
  minPaneHeight,
  minPaneWidth,
  normalizeLayout,
  removePanelFromLayout,
  sameLayoutShape,
  type LayoutNode,
} from './layoutTree'

const row = (first: LayoutNode, second: LayoutNode, splitPercentage?: number): LayoutNode =>
  splitPercentage === undefined
    ? { direction: 'row', first, second }
    : { direction: 'row', first, second, splitPercentage }
const third = 100 / 3

describe('removePanelFromLayout', () => {
  it.each<[string, LayoutNode | null, string, LayoutNode | null]>([
    ['null stays null', null, 'a', null],
    ['the panel itself goes', 'a', 'a', null],
    ['another panel stays', 'b', 'a', 'b'],
    [
      'a tab group keeps its index in range',
      { tabs: ['a', 'b', 'c'], activeTabIndex: 2 },
      'c',
      { tabs: ['a', 'b'], activeTabIndex: 1 },
    ],
    [
      'a tab group without an index starts at 0',
      { tabs: ['a', 'b', 'c'] },
      'b',
      { tabs: ['a', 'c'], activeTabIndex: 0 },
    ],
    ['a two-tab group dissolves into its last panel', { tabs: ['a', 'b'], activeTabIndex: 1 }, 'b', 'a'],
    ['a group of one tab goes with it', { tabs: ['a'] }, 'a', null],
    [
      'an n-ary split shares out evenly after losing a child',
      { direction: 'row', children: ['a', 'b', 'c'], splitPercentages: [60, 20, 20] },
      'a',
      { direction: 'row', children: ['b', 'c'], splitPercentages: [50, 50] },
    ],
    [
      'an n-ary split walked through comes back even, though it held no such panel',
      { direction: 'row', children: ['a', 'b', 'c'], splitPercentages: [60, 20, 20] },
      'z',
      { direction: 'row', children: ['a', 'b', 'c'], splitPercentages: [third, third, third] },
    ],
    [
      'an n-ary split missing a kept child’s share drops the list',
      { direction: 'column', children: ['a', 'b', 'c'], splitPercentages: [50, 50] },
      'a',
      { direction: 'column', children: ['b', 'c'] },
    ],
    ['an n-ary split left with one child becomes that child', { direction: 'row', children: ['a', 'b'] }, 'b', 'a'],
    ['a binary split keeps its share', row('a', row('b', 'c', 30), 60), 'c', row('a', 'b', 60)],
    ['a binary split losing one side becomes the other', row('a', 'b', 80), 'a', 'b'],
    ['a binary split without a second side', { direction: 'row', first: 'a' }, 'a', null],
  ])('%s', (_name, layout, panel, expected) => {
    expect(removePanelFromLayout(layout, panel)).toEqual(expected)
  })

  it('keeps fields it does not know and never changes its input', () => {
    const layout: LayoutNode = {
      type: 'split',
      direction: 'row',
      children: ['a', 'b', 'c'],
      splitPercentages: [10, 10, 80],
    }
    const before = structuredClone(layout)
    expect(removePanelFromLayout(layout, 'c')).toEqual({
      type: 'split',
      direction: 'row',
      children: ['a', 'b'],
      splitPercentages: [50, 50],
    })
    expect(layout).toEqual(before)
  })
})

describe('normalizeLayout', () => {
  it.each<[string, LayoutNode | null, LayoutNode | null]>([
    ['a binary split at 96 goes even', row('a', 'b', 96), row('a', 'b', 50)],
    ['at 95 it stays', row('a', 'b', 95), row('a', 'b', 95)],
    ['at 4.9 it goes even', row('a', 'b', 4.9), row('a', 'b', 50)],
    ['at 5 it stays', row('a', 'b', 5), row('a', 'b', 5)],
    ['an absent share stays absent', row('a', 'b'), row('a', 'b')],
    [
      'an n-ary share under 5 evens them all',
      { direction: 'row', children: ['a', 'b', 'c'], splitPercentages: [3, 48.5, 48.5] },
      { direction: 'row', children: ['a', 'b', 'c'], splitPercentages: [third, third, third] },
    ],
    [
      'an n-ary share of exactly 5 keeps them',
      { direction: 'row', children: ['a', 'b', 'c'], splitPercentages: [5, 47.5, 47.5] },
      { direction: 'row', children: ['a', 'b', 'c'], splitPercentages: [5, 47.5, 47.5] },
    ],
    [
      'a list of the wrong length is left alone',
      { direction: 'row', children: ['a', 'b'], splitPercentages: [1, 2, 97] },
      { direction: 'row', children: ['a', 'b'], splitPercentages: [1, 2, 97] },
    ],
    ['a split of empty tab groups is empty', { direction: 'row', children: [{ tabs: [] }, { tabs: [] }] }, null],
    ['a binary split of empty groups is empty', row({ tabs: [] }, { tabs: [] }, 40), null],
    ['a one-tab group becomes its panel', { tabs: ['a'] }, 'a'],
    [
      'a group keeps an out-of-range index',
      { tabs: ['a', 'b'], activeTabIndex: 7 },
      { tabs: ['a', 'b'], activeTabIndex: 7 },
    ],
    ['a split with one real child becomes it', row({ tabs: [] }, 'b', 40), 'b'],
  ])('%s', (_name, layout, expected) => {
    expect(normalizeLayout(layout)).toEqual(expected)
  })
})

describe('pane sizes', () => {
  const nested: LayoutNode = {
    direction: 'column',
    children: [row('a', 'b', 25), { tabs: ['c', 'd'] }],
    splitPercentages: [40, 60],
  }

  it.each<[string, LayoutNode | null, number, number, number]>([
    ['null is the whole size', null, 800, 800, 600],
    ['a panel is the whole size', 'a', 800, 800, 600],
    ['a row divides the width, not the height', row('a', 'b', 25), 800, 200, 600],
    ['a nested column divides the height', nested, 800, 200, 240],
    ['an n-ary row without shares divides evenly', { direction: 'row', children: ['a', 'b', 'c', 'd'] }, 800, 200, 600],
    [
      'a missing n-ary share counts as nothing',
      { direction: 'row', children: ['a', 'b'], splitPercentages: [100] },
      800,
      0,
      600,
    ],
    ['an n-ary split without children is the whole size', { direction: 'row', children: [] }, 800, 800, 600],
  ])('%s', (_name, layout, width, expectedWidth, expectedHeight) => {
    expect(minPaneWidth(layout, width)).toBeCloseTo(expectedWidth)
    expect(minPaneHeight(layout, 600)).toBeCloseTo(expectedHeight)
  })

  it('a size of 0 or less is returned as it is', () => {
    expect(minPaneWidth(row('a', 'b'), 0)).toBe(0)
    expect(minPaneHeight(row('a', 'b'), -5)).toBe(-5)
  })
})

describe('sameLayoutShape', () => {
  it.each<[string, LayoutNode | null, LayoutNode | null, boolean]>([
    ['shares differ only', row('a', 'b', 30), row('a', 'b', 70), true],
    [
      'an absent second counts as null',
      { direction: 'row', first: 'a' },
      { direction: 'row', first: 'a', second: null },
      true,
    ],
    ['panels differ', row('a', 'b'), row('a', 'c'), false],
    ['directions differ', row('a', 'b'), { direction: 'column', first: 'a', second: 'b' }, false],
    ['active tabs are ignored', { tabs: ['a', 'b'], activeTabIndex: 0 }, { tabs: ['a', 'b'], activeTabIndex: 1 }, true],
    ['tab order counts', { tabs: ['a', 'b'] }, { tabs: ['b', 'a'] }, false],
    ['a panel and a group differ', 'a', { tabs: ['a'] }, false],
    ['null and a panel differ', null, 'a', false],
    [
      'n-ary shares are ignored',
      { direction: 'row', children: ['a', 'b'], splitPercentages: [10, 90] },
      { direction: 'row', children: ['a', 'b'] },
      true,
    ],
    [
      'n-ary child counts differ',
      { direction: 'row', children: ['a', 'b'] },
      { direction: 'row', children: ['a', 'b', 'c'] },
      false,
    ],
    ['binary and n-ary never match', row('a', 'b'), { direction: 'row', children: ['a', 'b'] }, false],
  ])('%s', (_name, a, b, expected) => {
    expect(sameLayoutShape(a, b)).toBe(expected)
    expect(sameLayoutShape(b, a)).toBe(expected)
  })
})

describe('constrainLayoutResize', () => {
  // 1000 px wide: a share of 25 leaves 250 px, 30 leaves 300, 24 leaves 240, 20 leaves 200.
  it.each<[string, LayoutNode | null, LayoutNode | null, number, number, 'next' | 'previous']>([
    [
      'a resize to under the minimum and smaller than before is refused',
      row('a', 'b', 25),
      row('a', 'b', 30),
      1000,
      600,
      'previous',
    ],
    [
      'a resize that enlarges a pane still under the minimum is taken',
      row('a', 'b', 24),
      row('a', 'b', 20),
      1000,
      600,
      'next',
    ],
    ['an unmeasured width never refuses', row('a', 'b', 1), row('a', 'b', 50), 0, 600, 'next'],
    ['a structural edit is never refused', row('a', 'c', 1), row('a', 'b', 50), 1000, 600, 'next'],
    ['without a current layout a too-small pane gives null', row('a', 'b', 10), null, 1000, 600, 'previous'],
    ['null is taken as it is', null, row('a', 'b', 50), 1000, 600, 'next'],
    [
      'the height is tested the same way',
      { direction: 'column', first: 'a', second: 'b', splitPercentage: 90 },
      { direction: 'column', first: 'a', second: 'b', splitPercentage: 50 },
      1000,
      600,
      'previous',
    ],
  ])('%s', (_name, next, previous, width, height, expected) => {
    const result = constrainLayoutResize(next, previous, width, height, 258, 258)
    expect(result).toBe(expected === 'next' ? next : previous)
  })
})

describe('addPanelToLayout', () => {
  it.each<[number, number, 'row' | 'column']>([
    [800, 600, 'row'], // a row leaves 240 px, a column 180 px: the row after all
    [800, 1000, 'column'], // the column leaves 300 px
    [900, 600, 'row'], // the row leaves 270 px
    [0, 0, 'row'],
  ])('in %i × %i px the panel goes into a %s', (width, height, direction) => {
    expect(addPanelToLayout('notes', 'captions', width, height, 258, 258)).toEqual({
      direction,
      first: 'notes',
      second: 'captions',
      splitPercentage: 70,
    })
  })
})

describe('collectLayoutPanelIds', () => {
  it('lists each panel once, from every form', () => {
    const layout: LayoutNode = {
      direction: 'row',
      children: [row('a', { tabs: ['b', 'a'] }), { direction: 'column', first: 'c', second: null }],
    }
    expect([...collectLayoutPanelIds(layout)].sort()).toEqual(['a', 'b', 'c'])
    expect(collectLayoutPanelIds(null).size).toBe(0)
  })
})
