import type { Folder, Session } from '../../core/records'
import { folderCreatedAt, notesStatusOrder, type NotesStatus, type TableColumn } from '../../sessions'

/** The trimmed, lower-cased search text; empty when nothing is searched. */
export function searchTerm(query: string): string {
  return query.trim().toLowerCase()
}

/** The rows whose title holds the search text, in their order; all of them for an empty search. */
export function filterByTitle<R extends { title: string }>(rows: readonly R[], query: string): R[] {
  const term = searchTerm(query)
  if (term === '') return rows as R[]
  return rows.filter((row) => row.title.toLowerCase().includes(term))
}

function timeOf(date: string | null | undefined): number | null {
  if (!date) return null
  const time = Date.parse(date)
  return Number.isNaN(time) ? null : time
}

/** A folder's value in a column of the folder lists; null where it has none. */
export function folderSortValue(
  folder: Folder,
  key: string,
  sessionCounts: Readonly<Record<string, number>>,
): string | number | null {
  switch (key) {
    case 'name':
      return folder.title
    case 'sharedBy':
      return folder.sharedBy ? folder.sharedBy : null
    case 'sharedWith':
      return folder.sharedWithCount ?? 0
    case 'sessions':
      return sessionCounts[folder.localId] ?? 0
    case 'created':
      return timeOf(folderCreatedAt(folder))
    default:
      return null
  }
}

/** A session's value in a column of the all-sessions list; null where it has none. */
export function sessionSortValue(
  session: Session,
  key: string,
  noteStatuses: ReadonlyMap<string, NotesStatus>,
): string | number | null {
  switch (key) {
    case 'name':
      return session.title
    case 'files':
      return session.uploads.length
    case 'created':
      return timeOf(session.originalCreatedAt)
    case 'notesStatus':
      return notesStatusOrder(noteStatuses.get(session.localId) ?? 'none')
    default:
      return null
  }
}

const sharedWithClass = 'w-36 hidden md:table-cell'

/** The columns of a list of shared folders; every one but Record sorts where `sortable` says. */
export function sharedFolderColumns({
  showRecord,
  sortOwners,
}: {
  showRecord: boolean
  sortOwners: boolean
}): TableColumn[] {
  return [
    { labelKey: 'dashboard.name', key: 'name', sortable: true },
    {
      labelKey: 'dashboard.folderOwner',
      key: 'sharedBy',
      sortable: sortOwners,
      className: 'w-44 hidden lg:table-cell',
    },
    { labelKey: 'dashboard.sharedWith', key: 'sharedWith', sortable: sortOwners, className: sharedWithClass },
    ...(showRecord
      ? [{ labelKey: 'dashboard.record', key: 'actions', className: 'w-44 hidden md:table-cell' } as TableColumn]
      : []),
    { labelKey: 'dashboard.sessions', key: 'sessions', sortable: true, className: 'w-36 hidden xs:table-cell' },
    { labelKey: 'dashboard.created', key: 'created', sortable: true, className: 'w-40 hidden sm:table-cell' },
  ]
}

/** The columns of a list of the user's own folders. */
export const ownFolderColumns: TableColumn[] = [
  { labelKey: 'dashboard.name', key: 'name', sortable: true },
  { labelKey: 'dashboard.sessions', key: 'sessions', sortable: true, className: 'w-36 hidden xs:table-cell' },
  { labelKey: 'dashboard.created', key: 'created', sortable: true, className: 'w-40 hidden sm:table-cell' },
]
