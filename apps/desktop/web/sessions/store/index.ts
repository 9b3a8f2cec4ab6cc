export {
  SessionMoveError,
  movedDespite,
  SessionStore,
  allSessionsLimit,
  useSessionStore,
  type SessionStoreData,
  type SessionStoreState,
  type SessionSyncState,
} from './SessionStore'
export { useSearchedSessions, useSessionPage, useSessionSync } from './sessionHooks'
export {
  clearSessionPrefetch,
  getPrefetchedSession,
  invalidatePrefetchedSession,
  prefetchSession,
  prefetchSessions,
  type SessionPrefetchEntry,
} from './sessionPrefetch'
