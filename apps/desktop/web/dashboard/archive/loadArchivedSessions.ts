import type { Session } from '../../core/records'
import { listSessions } from '../../sessions'

export const archivePageSize = 100

/** Every archived session, folders' ones included, a page of 100 at a time until the last. */
export async function loadArchivedSessions(): Promise<Session[]> {
  const sessions: Session[] = []
  for (let page = 1; ; page += 1) {
    const answer = await listSessions({
      perPage: archivePageSize,
      currentPage: page,
      includeArchived: 'only',
      includeSessionsInFolders: 'include',
    })
    sessions.push(...answer.sessions)
    const lastPage = answer.pagination?.lastPage ?? page
    // A short page ends the list even when the pager's numbers say otherwise.
    if (page >= lastPage || answer.sessions.length < archivePageSize) return sessions
  }
}
