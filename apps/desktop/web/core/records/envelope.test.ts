import { describe, expect, it } from 'vitest'
import { z } from 'zod'
import { ApiEnvelope, InclusionFilter, Pagination, SessionSortField, SortOrder } from './envelope'

const firstPage = { total: 25, perPage: 10, currentPage: 1, lastPage: 3, from: 1, to: 10, prevPage: null, nextPage: 2 }
const lastPage = { ...firstPage, currentPage: 3, from: 21, to: 25, prevPage: 2, nextPage: null }

describe('envelope and paging', () => {
  it.each([
    ['a success envelope', ApiEnvelope(z.object({ id: z.string() })), { status: 'success', data: { id: 'a' } }, true],
    ['an error envelope', ApiEnvelope(z.unknown()), { status: 'error', data: null }, false],
    ['an envelope without data', ApiEnvelope(z.object({ id: z.string() })), { status: 'success' }, false],
    [
      'an envelope whose data is off',
      ApiEnvelope(z.object({ id: z.string() })),
      { status: 'success', data: { id: 1 } },
      false,
    ],
    ['the first page', Pagination, firstPage, true],
    ['the last page', Pagination, lastPage, true],
    ['a page without prevPage', Pagination, { ...firstPage, prevPage: undefined }, false],
    ['a page number as text', Pagination, { ...firstPage, currentPage: '1' }, false],
    ['a sort field', SessionSortField, 'updatedAt', true],
    ['an unknown sort field', SessionSortField, 'duration', false],
    ['a sort order', SortOrder, 'desc', true],
    ['an upper-case sort order', SortOrder, 'DESC', false],
    ['an inclusion filter', InclusionFilter, 'only', true],
    ['an unknown inclusion filter', InclusionFilter, 'all', false],
  ])('%s → %s', (_, record, value, passes) => {
    expect(record.safeParse(value).success).toBe(passes)
  })

  it('drops the paging meta of a list answer', () => {
    const answer = { status: 'success', data: [], meta: { pagination: firstPage } }
    expect(ApiEnvelope(z.array(z.unknown())).parse(answer)).toEqual({ status: 'success', data: [] })
  })
})
