import type { PendingSession } from '../../../core/stores'

export const recoveryPageSize = 10

/** The entries whose title contains the trimmed search text, letter case aside. */
export function filterByTitle(sessions: readonly PendingSession[], search: string): PendingSession[] {
  const query = search.trim().toLowerCase()
  if (query === '') return [...sessions]
  return sessions.filter((session) => session.title.toLowerCase().includes(query))
}

export interface RecoveryPageSlice {
  rows: PendingSession[]
  /** The page shown: the one asked for, or the last one when the list shrank. */
  page: number
  totalPages: number
}

export function pageSlice(sessions: readonly PendingSession[], page: number, perPage: number): RecoveryPageSlice {
  const totalPages = Math.max(1, Math.ceil(sessions.length / perPage))
  const shown = Math.min(page, totalPages)
  return { rows: sessions.slice((shown - 1) * perPage, shown * perPage), page: shown, totalPages }
}

/** "Just now", "5m ago", "3h ago", "2d ago": whole units since then, rounded down. */
export function formatTimeAgo(createdAt: number, now = Date.now()): string {
  const minutes = Math.floor((now - createdAt) / 60_000)
  if (minutes < 1) return 'Just now'
  if (minutes < 60) return `${minutes}m ago`
  const hours = Math.floor(minutes / 60)
  if (hours < 24) return `${hours}h ago`
  return `${Math.floor(hours / 24)}d ago`
}

/** The share of the parts sent, or null before the part count is known. */
export function progressPercent(current: number, total: number): number | null {
  if (total <= 0) return null
  return Math.min(100, Math.round((current / total) * 100))
}
