export const perPageOptions = [5, 10, 20, 50] as const

/** Pages of a list paged in the client; at least one, even when empty. */
export function totalPagesOf(count: number, perPage: number): number {
  return Math.max(1, Math.ceil(count / perPage))
}

/** The rows of one page (1-based). */
export function rowsOfPage<R>(rows: readonly R[], page: number, perPage: number): R[] {
  return rows.slice((page - 1) * perPage, page * perPage)
}
