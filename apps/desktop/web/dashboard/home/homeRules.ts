import type { Folder, Session } from '../../core/records'
import { folderCreatedAt, supplementaryCount, type NotesStatus } from '../../sessions'

export const searchHistoryMinLength = 2
export const searchHistoryDebounceMs = 600

export function isSearchActive(query: string): boolean {
  return query.trim() !== ''
}

/** Case-insensitive containment of the trimmed query; everything matches an empty one. */
export function matchesQuery(title: string, query: string): boolean {
  const wanted = query.trim().toLowerCase()
  return wanted === '' || title.toLowerCase().includes(wanted)
}

export function filterByQuery<T extends { title: string }>(items: readonly T[], query: string): T[] {
  if (!isSearchActive(query)) return [...items]
  return items.filter((item) => matchesQuery(item.title, query))
}

// The order a notes badge reads in: a session without a badge has no value and goes last.
const notesStatusRank: Record<NotesStatus, number | null> = {
  none: null,
  requested: 1,
  'in-progress': 2,
  done: 3,
  error: 4,
}

function timeOf(value: string | null | undefined): number | null {
  if (!value) return null
  const time = Date.parse(value)
  return Number.isNaN(time) ? null : time
}

/** A session's value in a column, as its row shows it. */
export function sessionSortValue(
  session: Session,
  key: string,
  noteStatuses: ReadonlyMap<string, NotesStatus> = new Map(),
): string | number | null {
  switch (key) {
    case 'name':
      return session.title
    case 'files':
      return supplementaryCount(session.uploads)
    case 'notesStatus':
      return notesStatusRank[noteStatuses.get(session.localId) ?? 'none']
    case 'created':
      return timeOf(session.originalCreatedAt)
    default:
      return null
  }
}

export function folderSortValue(
  folder: Folder,
  key: string,
  counts: Readonly<Record<string, number>>,
): string | number | null {
  switch (key) {
    case 'name':
      return folder.title
    case 'sessions':
      return counts[folder.localId] ?? 0
    case 'created':
      return timeOf(folderCreatedAt(folder))
    default:
      return null
  }
}

/** A set with or without one id, keeping the order ids were added in. */
export function toggled(selected: ReadonlySet<string>, id: string, checked: boolean): Set<string> {
  const next = new Set(selected)
  if (checked) next.add(id)
  else next.delete(id)
  return next
}

/** The ids a drag from this session carries: the whole selection when it is part of it. */
export function draggedIds(sessionId: string, selected: ReadonlySet<string>): string[] {
  return selected.has(sessionId) ? [...selected] : [sessionId]
}
