import type { Pagination, Session } from '../../core/records'
import { listSessions } from '../../sessions'
import type { FolderDetail } from '../api/folderRecords'

export const folderUploadsPageSize = 1000

export interface MergedFolder {
  folder: FolderDetail
  missingSessionIds: string[]
}

/** The folder's sessions with the uploads of the same sessions in the user's list; those not listed get none. */
export function mergeFolderUploads(folder: FolderDetail, listed: readonly Session[]): MergedFolder {
  const uploads = new Map(listed.map((session) => [session.localId, session.uploads]))
  const missingSessionIds: string[] = []
  const sessions = folder.sessions.map((session) => {
    const found = uploads.get(session.localId)
    if (found === undefined) missingSessionIds.push(session.localId)
    return { ...session, uploads: found ?? [] }
  })
  return { folder: { ...folder, sessions }, missingSessionIds }
}

function lastPageOf(pagination: Pagination | null): number {
  return pagination?.lastPage ?? 0
}

/**
 * Every session of the user's list, sessions in folders included, page after page of the
 * largest page the server gives, so no folder session is left without its uploads.
 */
export async function listAllSessionsWithUploads(): Promise<Session[]> {
  const query = { perPage: folderUploadsPageSize, includeSessionsInFolders: 'include' } as const
  const first = await listSessions({ ...query, currentPage: 1 })
  const lastPage = lastPageOf(first.pagination)
  const rest = await Promise.all(
    Array.from({ length: Math.max(0, lastPage - 1) }, (_, index) => listSessions({ ...query, currentPage: index + 2 })),
  )
  return [first, ...rest].flatMap((page) => page.sessions)
}
