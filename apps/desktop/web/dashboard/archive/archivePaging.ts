import { totalPagesOf } from '../../sessions'

export interface ArchivePageSlice<F, S> {
  folders: F[]
  sessions: S[]
  page: number
  totalPages: number
  total: number
}

/**
 * Folders and sessions run as one sequence, folders first; a page takes its folders
 * from that sequence and fills the rest of its places with sessions.
 */
export function archivePageOf<F, S>(
  folders: readonly F[],
  sessions: readonly S[],
  page: number,
  perPage: number,
): ArchivePageSlice<F, S> {
  const total = folders.length + sessions.length
  const totalPages = totalPagesOf(total, perPage)
  const shown = Math.min(Math.max(1, page), totalPages)
  const start = (shown - 1) * perPage
  const pageFolders = folders.slice(start, start + perPage)
  const sessionStart = Math.max(0, start - folders.length)
  const pageSessions = sessions.slice(sessionStart, sessionStart + perPage - pageFolders.length)
  return { folders: pageFolders, sessions: pageSessions, page: shown, totalPages, total }
}
