import { describe, expect, it } from 'vitest'
import { cardOwnerNames, folderPermissions, rowOwnerNames } from './folderPermissions'
import { notesStatusesFromOrders, notesStatusFromOrder } from './notesStatus'
import { rowsOfPage, totalPagesOf } from './paging'
import { rowCellClass } from './rowClasses'
import { sectionSlug } from './sectionIds'
import { hasMedia, sessionDuration, sessionMediaKind, supplementaryCount } from './sessionFacts'
import { nextSortState, sortRows, type SortState } from './sortRows'

type Row = { id: string; value: string | number | null }
const rows = (...values: (string | number | null)[]): Row[] =>
  values.map((value, index) => ({ id: `r${index}`, value }))
const byValue = (row: Row) => row.value
const ids = (list: Row[]) => list.map((row) => row.id)

describe('sortRows', () => {
  it.each([
    ['3, null, 1 ascending', rows(3, null, 1), 'asc', ['r2', 'r0', 'r1']],
    ['3, null, 1 descending', rows(3, null, 1), 'desc', ['r0', 'r2', 'r1']],
    ['a string and a number compare as numbers', rows('10', 9), 'asc', ['r1', 'r0']],
    ['names by the default collation', rows('banana', 'Apple', 'cherry'), 'asc', ['r1', 'r0', 'r2']],
    ['equal values keep their order ascending', rows(2, 1, 2, null, null), 'asc', ['r1', 'r0', 'r2', 'r3', 'r4']],
    ['equal values keep their order descending', rows(2, 1, 2, null, null), 'desc', ['r0', 'r2', 'r1', 'r3', 'r4']],
  ] as const)('%s', (_name, input, direction, expected) => {
    const sorted = sortRows(input, { key: 'value', direction }, byValue)
    expect(ids(sorted)).toEqual(expected)
    expect(sorted).not.toBe(input)
    expect(ids(input)).toEqual(input.map((_, index) => `r${index}`))
  })

  it.each([[{ key: '', direction: 'asc' }], [{ key: 'value', direction: null }]] as const)(
    'returns the list itself when unsorted (%j)',
    (sort) => {
      const input = rows(3, 1)
      expect(sortRows(input, sort, byValue)).toBe(input)
    },
  )
})

describe('the sort cycle', () => {
  it('goes ascending, descending, unsorted, and starts another column ascending', () => {
    let sort: SortState = { key: '', direction: null }
    const seen: SortState[] = []
    for (const key of ['name', 'name', 'name', 'name', 'created']) {
      sort = nextSortState(sort, key)
      seen.push(sort)
    }
    expect(seen).toEqual([
      { key: 'name', direction: 'asc' },
      { key: 'name', direction: 'desc' },
      { key: '', direction: null },
      { key: 'name', direction: 'asc' },
      { key: 'created', direction: 'asc' },
    ])
    expect(nextSortState({ key: 'name', direction: 'desc' }, 'created')).toEqual({ key: 'created', direction: 'asc' })
  })
})

describe('paging in the client', () => {
  it.each([
    [0, 5, 1],
    [5, 5, 1],
    [6, 5, 2],
    [12, 5, 3],
    [51, 50, 2],
  ])('%i rows at %i a page make %i pages', (count, perPage, pages) => {
    expect(totalPagesOf(count, perPage)).toBe(pages)
  })

  it('shows the rows from (page − 1) × perPage up to page × perPage', () => {
    const list = Array.from({ length: 12 }, (_, index) => index)
    expect(rowsOfPage(list, 1, 5)).toEqual([0, 1, 2, 3, 4])
    expect(rowsOfPage(list, 3, 5)).toEqual([10, 11])
    expect(rowsOfPage(list, 4, 5)).toEqual([])
  })
})

describe('rowCellClass', () => {
  it.each([
    [undefined, 'group-hover:bg-card/70 group-focus-within:bg-card/70'],
    [{ selected: true }, 'bg-card/60 border-primary/30'],
    [{ dragOver: true }, 'bg-primary/15 border-primary/50'],
    [{ selected: true, dragOver: true }, 'bg-primary/15 border-primary/50'],
  ])('%j ends with %s', (state, ending) => {
    const classes = rowCellClass(state)
    expect(
      classes.startsWith(
        'px-0 py-0 xs:px-1 xs:py-1 sm:py-3 md:py-5 bg-card transition-colors border-y border-transparent ',
      ),
    ).toBe(true)
    expect(classes.endsWith(ending)).toBe(true)
  })
})

describe('folder permissions and owners', () => {
  it.each([
    ['owner', true, true],
    ['author', true, false],
    ['viewer', false, false],
    [null, false, false],
    [undefined, false, false],
  ] as const)('%s may record %s and manage %s', (myAccessRole, canRecord, canManage) => {
    expect(folderPermissions({ myAccessRole })).toEqual({ canRecord, canManage })
  })

  it.each([
    [{ authors: ['A', 'B'], sharedBy: 'S' }, 'Me', ['A', 'B'], ['A', 'B']],
    [{ authors: [], sharedBy: 'S' }, 'Me', ['S'], ['S']],
    [{ authors: [], sharedBy: null }, 'Me', ['Me'], []],
    [{ sharedBy: null }, undefined, [], []],
    [{ authors: ['A'], sharedBy: null }, 'Me', ['A'], []],
  ])('%j with the user %s: row %j, card %j', (folder, currentUserName, row, card) => {
    expect(rowOwnerNames(folder, currentUserName)).toEqual(row)
    expect(cardOwnerNames(folder)).toEqual(card)
  })
})

describe('notes status', () => {
  it.each([
    ['pending-task-creation', 'requested'],
    ['pending-task-completion', 'requested'],
    ['pending-completion', 'requested'],
    ['assigned', 'in-progress'],
    ['in-review', 'in-progress'],
    ['pending', 'in-progress'],
    ['task-in-progress', 'in-progress'],
    ['completed', 'done'],
    ['canceled', 'error'],
    ['order-cancelled', 'error'],
    ['order-creation-failed', 'error'],
    ['task-cancelled', 'error'],
    ['task-cancelled--duplicate', 'error'],
    ['task-cancelled--media-quality', 'error'],
    ['task-cancelled--missing-media', 'error'],
    ['task-cancelled--no-discussion', 'error'],
    ['cancelled', 'none'],
    ['toString', 'none'],
    [null, 'none'],
    [undefined, 'none'],
  ])('order status %s is %s', (orderStatus, expected) => {
    expect(notesStatusFromOrder(orderStatus)).toBe(expected)
  })

  const order = (sessionId: string | undefined, orderStatus: string, orderType = 'pro-notes') => ({
    sessionId,
    orderType,
    orderStatus,
  })
  it.each([
    [[order('s', 'pending-completion'), order('s', 'completed')], 'requested'],
    [[order('s', 'canceled'), order('s', 'completed')], 'done'],
    [[order('s', 'mystery'), order('s', 'canceled')], 'error'],
    [[order('s', 'cancelled')], 'none'],
    [[order('s', 'completed', 'transcript'), order(undefined, 'completed')], undefined],
  ])('orders %j give %s', (orders, expected) => {
    expect(notesStatusesFromOrders(orders).get('s')).toBe(expected)
  })
})

describe('session facts', () => {
  const upload = (mimeType: string, duration: number | null = null) => ({ mimeType, duration })
  it.each([
    [[], 'audio', null, 0, false],
    [[upload('application/pdf')], 'pdf', null, 1, false],
    [[upload('video/webm', 1000), upload('audio/mpeg', 2000)], 'video', 1000, 0, true],
    [[upload('audio/webm', 0)], 'audio', 0, 0, true],
    [[upload('audio/webm'), upload('audio/webm', 3000)], 'audio', null, 0, true],
    [[upload('image/png'), upload('text/plain')], 'audio', null, 2, false],
  ] as const)('%j: %s, duration %s, %i supplementary, media %s', (uploads, kind, duration, extra, media) => {
    expect(sessionMediaKind(uploads)).toBe(kind)
    expect(sessionDuration(uploads)).toBe(duration)
    expect(supplementaryCount(uploads)).toBe(extra)
    expect(hasMedia(uploads)).toBe(media)
  })
})

describe('sectionSlug', () => {
  it.each([
    ['Shared with me', 'section-shared-with-me'],
    ['My   folders\tnow', 'section-my-folders-now'],
  ])('%s gives %s', (title, slug) => {
    expect(sectionSlug(title)).toBe(slug)
  })
})
