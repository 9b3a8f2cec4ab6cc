import { useBoundedPage, useSessionPage, useSessionStore } from '../../sessions'

/**
 * The server page of the session store a list shows: kept within the pages the server has,
 * so archiving the last sessions of the last page lands on the page before it.
 */
export function useStoreSessionsPage() {
  const lastPage = useSessionStore((state) => state.pagination?.lastPage ?? null)
  const [page, setPage] = useBoundedPage(lastPage)
  const { sessions, pagination, syncState } = useSessionPage(page)
  const changePerPage = (perPage: number) => {
    setPage(1)
    useSessionStore.getState().setPerPage(perPage)
  }
  return { page, setPage, changePerPage, sessions, pagination, syncState }
}
