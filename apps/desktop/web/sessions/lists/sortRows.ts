export type SortDirection = 'asc' | 'desc'

/** The sort of one list; unsorted when `key` is empty or `direction` is null. */
export interface SortState {
  key: string
  direction: SortDirection | null
}

/** A row's value in a column: names as strings, counts as numbers, dates as epoch milliseconds; null for none. */
export type ValueAccessor<R> = (row: R, key: string) => string | number | null

export const unsorted: SortState = { key: '', direction: null }

export function isSorted(sort: SortState | undefined): sort is SortState & { direction: SortDirection } {
  return sort !== undefined && sort.key !== '' && sort.direction !== null
}

/** Ascending, descending, unsorted, ascending again; another column always starts ascending. */
export function nextSortState(sort: SortState | undefined, key: string): SortState {
  if (sort?.key !== key) return { key, direction: 'asc' }
  if (sort.direction === 'asc') return { key, direction: 'desc' }
  if (sort.direction === 'desc') return unsorted
  return { key, direction: 'asc' }
}

/**
 * A sorted copy, stable, rows without a value last in both directions. Unsorted, the rows
 * list itself comes back, so callers memoising on identity do no further work.
 */
export function sortRows<R>(rows: R[], sort: SortState, value: ValueAccessor<R>): R[] {
  if (!isSorted(sort)) return rows
  const sign = sort.direction === 'desc' ? -1 : 1
  return [...rows].sort((a, b) => {
    const va = value(a, sort.key)
    const vb = value(b, sort.key)
    if (va === null && vb === null) return 0
    if (va === null) return 1
    if (vb === null) return -1
    if (typeof va === 'string' && typeof vb === 'string') return sign * va.localeCompare(vb)
    return sign * (Number(va) - Number(vb))
  })
}
