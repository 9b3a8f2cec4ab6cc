import { useCallback, useState } from 'react'
import { nextSortState, type SortDirection, type SortState } from './sortRows'

/** The list's own sort, starting from the given column and direction; kept while mounted. */
export function useSortState(initialKey = '', initialDirection: SortDirection | null = null) {
  const [sort, setSort] = useState<SortState>({ key: initialKey, direction: initialDirection })
  const toggleSort = useCallback((key: string) => setSort((current) => nextSortState(current, key)), [])
  return [sort, toggleSort] as const
}
