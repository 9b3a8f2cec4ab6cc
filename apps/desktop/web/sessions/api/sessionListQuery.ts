import type { InclusionFilter, SessionSortField, SortOrder } from '../../core/records'

export interface SessionListQuery {
  perPage?: number
  currentPage?: number
  orderBy?: SessionSortField
  order?: SortOrder
  includeArchived?: InclusionFilter
  includeDeleted?: InclusionFilter
  includeSessionsInFolders?: InclusionFilter
}

/** The query string in a fixed order: the page always, each filter only when given. */
export function sessionListQueryString(query: SessionListQuery = {}): string {
  const params = new URLSearchParams()
  params.set('perPage', String(query.perPage ?? 20))
  params.set('currentPage', String(query.currentPage ?? 1))
  const optional = ['orderBy', 'order', 'includeArchived', 'includeDeleted', 'includeSessionsInFolders'] as const
  for (const key of optional) {
    const value = query[key]
    if (value !== undefined) params.set(key, value)
  }
  return params.toString()
}
