import { useCallback, useRef, useState } from 'react'
import { createLogger } from '../../core/logger'
import type { Bookmark, BookmarkColour } from '../../core/records'
import { createBookmark, deleteBookmark, updateBookmarkColour } from '../../sessions'

const log = createLogger('SessionPage')

export interface BookmarkActions {
  items: Bookmark[]
  /**
   * Null when nothing was added (no upload, or read-only); otherwise the bookmark shows at once
   * and this settles true once the server has stored it, false when it was refused and taken back.
   */
  onCreate: (timestampMs: number, wordIndex: number) => Promise<boolean> | null
  onDelete: (bookmarkId: string) => Promise<void>
  onUpdateColour: (bookmarkId: string, colour: BookmarkColour) => Promise<void>
}

const byTime = (list: Bookmark[]) => [...list].sort((a, b) => a.timestamp - b.timestamp)
const plain = ({ id, timestamp, wordIndex, colour, updatedAt }: Bookmark): Bookmark => ({
  id,
  timestamp,
  wordIndex,
  colour,
  updatedAt,
})

/**
 * The session's bookmarks, changed at once and reconciled with the server: a refused change
 * undoes only itself, so another change in flight keeps its own result. Without an upload, or
 * for a read-only viewer, nothing changes and nothing is sent.
 */
export function useOptimisticBookmarks(
  uploadId: string | null,
  readOnly: boolean,
): BookmarkActions & {
  setItems: (items: Bookmark[]) => void
} {
  const [items, setItemsState] = useState<Bookmark[]>([])
  const itemsRef = useRef(items)
  itemsRef.current = items
  const live = useRef({ uploadId, readOnly })
  live.current = { uploadId, readOnly }
  // Answers for an upload that is no longer this page's change nothing.
  const current = (forUpload: string) => live.current.uploadId === forUpload

  const setItems = useCallback((list: Bookmark[]) => setItemsState(byTime(list.map(plain))), [])

  const onCreate = useCallback((timestampMs: number, wordIndex: number) => {
    const { uploadId: forUpload, readOnly: refused } = live.current
    if (!forUpload || refused) return null
    const temporary: Bookmark = {
      id: crypto.randomUUID(),
      timestamp: timestampMs,
      wordIndex,
      colour: 'blue',
      updatedAt: new Date().toISOString(),
    }
    setItemsState((list) => byTime([...list, temporary]))
    const reconcile = async () => {
      try {
        const stored = plain(await createBookmark(forUpload, timestampMs, wordIndex))
        if (current(forUpload))
          setItemsState((list) => byTime(list.map((item) => (item.id === temporary.id ? stored : item))))
        return true
      } catch (error) {
        log.warn('Failed to create bookmark', error)
        if (current(forUpload)) setItemsState((list) => list.filter((item) => item.id !== temporary.id))
        return false
      }
    }
    return reconcile()
  }, [])

  const onDelete = useCallback(async (bookmarkId: string) => {
    const { uploadId: forUpload, readOnly: refused } = live.current
    if (!forUpload || refused) return
    const removed = itemsRef.current.find((item) => item.id === bookmarkId)
    setItemsState((list) => list.filter((item) => item.id !== bookmarkId))
    try {
      await deleteBookmark(forUpload, bookmarkId)
    } catch (error) {
      log.warn('Failed to delete bookmark', error)
      const back = removed
      if (back && current(forUpload))
        setItemsState((list) => (list.some((item) => item.id === back.id) ? list : byTime([...list, back])))
    }
  }, [])

  const onUpdateColour = useCallback(async (bookmarkId: string, colour: BookmarkColour) => {
    const { uploadId: forUpload, readOnly: refused } = live.current
    if (!forUpload || refused) return
    const before = itemsRef.current.find((item) => item.id === bookmarkId)?.colour
    setItemsState((list) => list.map((item) => (item.id === bookmarkId ? { ...item, colour } : item)))
    try {
      await updateBookmarkColour(forUpload, bookmarkId, colour)
    } catch (error) {
      log.warn('Failed to update bookmark colour', error)
      const previous = before
      if (previous && current(forUpload))
        setItemsState((list) =>
          list.map((item) => (item.id === bookmarkId && item.colour === colour ? { ...item, colour: previous } : item)),
        )
    }
  }, [])

  return { items, setItems, onCreate, onDelete, onUpdateColour }
}
