import { Bookmark } from '../../core/records'

// The bookmarks taken while recording, kept in local storage until the save has posted them.

export function recordingBookmarksKey(localSessionId: string): string {
  return `qv-bookmarks-${localSessionId}`
}

/** The stored bookmarks; anything unreadable reads as none, and bad elements are dropped. */
export function loadRecordingBookmarks(localSessionId: string): Bookmark[] {
  try {
    const stored = localStorage.getItem(recordingBookmarksKey(localSessionId))
    if (stored === null) return []
    const parsed: unknown = JSON.parse(stored)
    if (!Array.isArray(parsed)) return []
    return parsed.flatMap((item) => {
      const result = Bookmark.safeParse(item)
      return result.success ? [result.data] : []
    })
  } catch {
    return []
  }
}

/** Writes the list; a storage error reaches the caller. */
export function saveRecordingBookmarks(localSessionId: string, bookmarks: readonly Bookmark[]): void {
  localStorage.setItem(recordingBookmarksKey(localSessionId), JSON.stringify(bookmarks))
}

/** The seconds of each stored bookmark, in the order they were taken. */
export function getRecordingBookmarkTimestamps(localSessionId: string): number[] {
  return loadRecordingBookmarks(localSessionId).map((bookmark) => bookmark.timestamp)
}

export function clearRecordingBookmarks(localSessionId: string): void {
  try {
    localStorage.removeItem(recordingBookmarksKey(localSessionId))
  } catch {
    // Nothing to clear where storage cannot be reached.
  }
}

/** A bookmark at `elapsedSeconds` of the recording. */
export function newRecordingBookmark(elapsedSeconds: number, now: Date = new Date()): Bookmark {
  const suffix = Math.random().toString(36).slice(2, 8)
  return {
    id: `bm-${now.getTime()}-${suffix}`,
    timestamp: elapsedSeconds,
    wordIndex: 0,
    colour: 'blue',
    updatedAt: now.toISOString(),
  }
}
