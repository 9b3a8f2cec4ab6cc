import { ArrowDown, ArrowUp, ArrowUpDown } from 'lucide-react'
import type { ReactElement } from 'react'
import type { SortState } from '../../lists/sortRows'

type ColumnSort = 'asc' | 'desc' | 'none'

function columnSort(sort: SortState | undefined, key: string): ColumnSort {
  if (sort?.key !== key) return 'none'
  return sort.direction ?? 'none'
}

export function sortIcon(sort: SortState | undefined, key: string): ReactElement {
  const state = columnSort(sort, key)
  if (state === 'asc') return <ArrowUp className="h-3 w-3" aria-hidden="true" />
  if (state === 'desc') return <ArrowDown className="h-3 w-3" aria-hidden="true" />
  return <ArrowUpDown className="h-3 w-3 opacity-40" aria-hidden="true" />
}

/** What the next click does, in fixed English around the translated label. */
export function sortTooltipLabel(sort: SortState | undefined, key: string, label: string): string {
  const state = columnSort(sort, key)
  if (state === 'asc') return `Sort ${label} descending`
  if (state === 'desc') return `Clear ${label} sort`
  return `Sort by ${label}`
}

export function ariaSortValue(sort: SortState | undefined, key: string): 'ascending' | 'descending' | 'none' {
  const state = columnSort(sort, key)
  if (state === 'asc') return 'ascending'
  if (state === 'desc') return 'descending'
  return 'none'
}
