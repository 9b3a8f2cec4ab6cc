import type { Session } from '../../core/records'

function hasPassed(date: string | null, now: number): boolean {
  if (date === null) return false
  const time = Date.parse(date)
  return !Number.isNaN(time) && time <= now
}

/** A session still counts unless it was archived or deleted at a time already past. */
export function isSessionCurrent(session: Session): boolean {
  const now = Date.now()
  return !hasPassed(session.remoteArchivedAt, now) && !hasPassed(session.remoteDeletedAt, now)
}
