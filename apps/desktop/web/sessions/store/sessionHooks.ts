import { useEffect } from 'react'
import type { Session } from '../../core/records'
import { useSessionStore } from './SessionStore'

const noSessions: Session[] = []

/** Starts a sync on mount and whenever `skip` turns false; never while skipped. */
export function useSessionSync(skip = false): void {
  const sync = useSessionStore((state) => state.sync)
  useEffect(() => {
    if (!skip) void sync()
  }, [skip, sync])
}

/** One page of the list. Page 1 comes from the sync; a later page is loaded when it is missing. */
export function useSessionPage(page: number) {
  const sessions = useSessionStore((state) => state.pages.get(page) ?? noSessions)
  const loaded = useSessionStore((state) => state.pages.has(page))
  const pagination = useSessionStore((state) => state.pagination)
  const syncState = useSessionStore((state) => state.syncState)
  const fetchPage = useSessionStore((state) => state.fetchPage)
  // Loaded again after a sync or a new page size dropped it, not only when the number changes.
  useEffect(() => {
    if (page > 1 && !loaded) void fetchPage(page)
  }, [page, loaded, fetchPage])
  return { sessions, pagination, syncState }
}

/**
 * The sessions a search looks through: allSessions, loaded while searching and again
 * whenever a sync or a move has dropped it. Null until loaded.
 */
export function useSearchedSessions(searching: boolean): Session[] | null {
  const allSessions = useSessionStore((state) => state.allSessions)
  const fetchAll = useSessionStore((state) => state.fetchAll)
  useEffect(() => {
    if (searching && allSessions === null) void fetchAll()
  }, [searching, allSessions, fetchAll])
  return allSessions
}
