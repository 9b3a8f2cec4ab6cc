import { useEffect, useState } from 'react'

/**
 * A list's current page that never passes its last page: when the list shrinks under it (the
 * last items of the last page archived or moved), it lands on the last page there is. A null
 * last page (nothing known yet) bounds nothing.
 */
export function useBoundedPage(lastPage: number | null, initialPage = 1) {
  const [page, setPage] = useState(initialPage)
  const bounded = lastPage === null ? page : Math.min(page, Math.max(1, lastPage))
  useEffect(() => {
    if (bounded !== page) setPage(bounded)
  }, [bounded, page])
  return [bounded, setPage] as const
}
