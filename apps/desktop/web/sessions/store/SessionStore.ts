import { create } from 'zustand'
import { createLogger } from '../../core/logger'
import type { Pagination, Session } from '../../core/records'
import { getDataGeneration, isCurrentGeneration, registerReset } from '../../core/stores'
import { listSessions, moveSessionToFolder } from '../api/sessionsApi'

const log = createLogger('SessionStore')

export type SessionSyncState = 'idle' | 'syncing' | 'done' | 'error'

export interface SessionStoreData {
  /** The pages loaded for the current page size, by 1-based number. */
  pages: ReadonlyMap<number, Session[]>
  /** The first 999 sessions, for searching; null when not loaded or stale. */
  allSessions: Session[] | null
  pagination: Pagination | null
  perPage: number
  syncState: SessionSyncState
  error: string | null
  lastSyncedAt: number | null
}

export interface SessionStoreState extends SessionStoreData {
  sync: () => Promise<void>
  refresh: () => Promise<void>
  fetchPage: (page: number) => Promise<void>
  fetchAll: () => Promise<void>
  setPerPage: (perPage: number) => void
  /**
   * Files the sessions into the folder (null: out of any folder); resolves with the ids moved.
   * When some fail, rejects with a SessionMoveError that names what moved and what did not.
   */
  moveToFolder: (localIds: readonly string[], folderId: string | null) => Promise<string[]>
  reset: () => void
}

/** Some of the sessions could not be moved; the others were. */
export class SessionMoveError extends Error {
  constructor(
    readonly movedIds: string[],
    readonly failedIds: string[],
    readonly cause: unknown,
  ) {
    super(`Failed to move ${failedIds.length} of ${movedIds.length + failedIds.length} sessions`)
    this.name = 'SessionMoveError'
  }
}

/** The sessions a failed move still moved: those a SessionMoveError names, else none. */
export function movedDespite(error: unknown): string[] {
  return error instanceof SessionMoveError ? error.movedIds : []
}

export const allSessionsLimit = 999

const initialData: SessionStoreData = {
  pages: new Map(),
  allSessions: null,
  pagination: null,
  perPage: 5,
  syncState: 'idle',
  error: null,
  lastSyncedAt: null,
}

function listPage(perPage: number, currentPage: number) {
  return listSessions({
    perPage,
    currentPage,
    orderBy: 'createdAt',
    order: 'desc',
    includeArchived: 'exclude',
    includeDeleted: 'exclude',
    includeSessionsInFolders: 'exclude',
  })
}

// Each kind of request counts its calls; only the answer to the latest call of its
// kind is applied, so a slow answer never overwrites a newer one.
const latest = { sync: 0, all: 0, pageCalls: 0, pages: new Map<number, number>() }
let fetchAllRunning = false

function nextPageCall(page: number): number {
  latest.pageCalls += 1
  latest.pages.set(page, latest.pageCalls)
  return latest.pageCalls
}

export const useSessionStore = create<SessionStoreState>()((set, get) => {
  /** Drops allSessions; a search that is loading it starts again on the new list. */
  function dropAllSessions(): Partial<SessionStoreData> {
    latest.all += 1
    const wasLoading = fetchAllRunning
    fetchAllRunning = false
    if (wasLoading) queueMicrotask(() => void get().fetchAll())
    return { allSessions: null }
  }

  return {
    ...initialData,

    sync: async () => {
      if (get().syncState === 'syncing') return
      const generation = getDataGeneration()
      const call = ++latest.sync
      const perPage = get().perPage
      set({ syncState: 'syncing', error: null })
      try {
        const answer = await listPage(perPage, 1)
        if (!isCurrentGeneration(generation) || call !== latest.sync) return
        set({
          pages: new Map([[1, answer.sessions]]),
          pagination: answer.pagination,
          syncState: 'done',
          lastSyncedAt: Date.now(),
          ...dropAllSessions(),
        })
      } catch (error) {
        if (!isCurrentGeneration(generation) || call !== latest.sync) return
        set({ syncState: 'error', error: error instanceof Error ? error.message : 'Failed to sync sessions' })
      }
    },

    refresh: async () => {
      set({ syncState: 'idle', ...dropAllSessions() })
      await get().sync()
    },

    fetchPage: async (page) => {
      const { pages, perPage } = get()
      if (pages.has(page)) return
      const generation = getDataGeneration()
      const call = nextPageCall(page)
      try {
        const answer = await listPage(perPage, page)
        // A page of another page size would not fit among the pages held now.
        if (!isCurrentGeneration(generation) || call !== latest.pages.get(page) || perPage !== get().perPage) return
        const next = new Map(get().pages)
        next.set(page, answer.sessions)
        set({ pages: next, pagination: answer.pagination ?? get().pagination })
      } catch (error) {
        log.warn('Failed to fetch sessions page', error)
      }
    },

    fetchAll: async () => {
      if (get().allSessions !== null || fetchAllRunning) return
      fetchAllRunning = true
      const generation = getDataGeneration()
      const call = ++latest.all
      try {
        const answer = await listPage(allSessionsLimit, 1)
        if (isCurrentGeneration(generation) && call === latest.all) set({ allSessions: answer.sessions })
      } catch (error) {
        log.warn('Failed to fetch all sessions', error)
      } finally {
        if (call === latest.all) fetchAllRunning = false
      }
    },

    setPerPage: (perPage) => {
      set({ perPage, pages: new Map(), pagination: null, syncState: 'idle' })
      void get().sync()
    },

    moveToFolder: async (localIds, folderId) => {
      const generation = getDataGeneration()
      const wanted = new Set(localIds)
      const found = new Map<string, string>()
      const { pages, allSessions } = get()
      for (const session of [...[...pages.values()].flat(), ...(allSessions ?? [])]) {
        if (wanted.has(session.localId) && session.remoteId) found.set(session.localId, session.remoteId)
      }
      const ids = [...found.keys()]
      const results = await Promise.allSettled(ids.map((localId) => moveSessionToFolder(found.get(localId)!, folderId)))
      const moved = new Set(ids.filter((_, index) => results[index]?.status === 'fulfilled'))
      const failedIds = ids.filter((localId) => !moved.has(localId))

      if (isCurrentGeneration(generation) && moved.size > 0) {
        const next = new Map<number, Session[]>()
        for (const [page, sessions] of get().pages)
          next.set(
            page,
            sessions.filter((session) => !moved.has(session.localId)),
          )
        set({ pages: next, ...dropAllSessions() })
      }
      if (failedIds.length > 0) {
        const firstFailure = results.find((result) => result.status === 'rejected')
        throw new SessionMoveError([...moved], failedIds, firstFailure?.reason)
      }
      return [...moved]
    },

    reset: () => {
      // Answers still on their way belong to the list that is going.
      latest.sync += 1
      latest.all += 1
      latest.pages.clear()
      fetchAllRunning = false
      set({ ...initialData, pages: new Map() })
    },
  }
})

export const SessionStore = useSessionStore

registerReset('sessions', () => useSessionStore.getState().reset())
