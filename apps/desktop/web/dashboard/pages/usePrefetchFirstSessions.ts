import { useEffect } from 'react'
import { prefetchSessions } from '../../sessions'

/** The first five sessions of a page, ready before the user opens one. */
export function usePrefetchFirstSessions(sessions: { remoteId: string | null }[]) {
  useEffect(() => {
    if (sessions.length === 0) return
    const ids = sessions.slice(0, 5).flatMap((session) => (session.remoteId ? [session.remoteId] : []))
    if (ids.length > 0) void prefetchSessions(ids)
  }, [sessions])
}
