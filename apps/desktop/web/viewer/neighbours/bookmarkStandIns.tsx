// STAND-IN until the bookmarks panel and its client land: the three changing calls, the
// word a new bookmark sits on, and a bare list.
import { apiJson, apiPath } from '../../core/http'
import type { Bookmark, BookmarkColour } from '../../core/records'
import type { TranscriptWord } from '../../sessions'
import { checkedId } from '../../sessions/api/pathIds'
import { toBookmark, type UploadBookmark } from '../api/bookmarksApi'
import { toMilliseconds } from './transcriptStandIns'

type ServerBookmark = Parameters<typeof toBookmark>[0]
const bookmarksPath = (uploadId: string) => apiPath`/self/uploads/${checkedId(uploadId, 'upload')}/bookmarks`

export async function createBookmark(uploadId: string, timestamp: number, wordIndex: number): Promise<UploadBookmark> {
  const answer = await apiJson<{ data: ServerBookmark }>(bookmarksPath(uploadId), {
    method: 'POST',
    body: { timestamp: Math.round(timestamp), wordIndex },
  })
  if (!answer?.data) throw new Error('The server answered without the bookmark')
  return toBookmark(answer.data)
}

export async function updateBookmarkColour(uploadId: string, bookmarkId: string, colour: BookmarkColour): Promise<UploadBookmark> {
  const path = bookmarksPath(uploadId) + apiPath`/${checkedId(bookmarkId, 'bookmark')}`
  const answer = await apiJson<{ data: ServerBookmark }>(path, { method: 'PUT', body: { color: colour } })
  if (!answer?.data) throw new Error('The server answered without the bookmark')
  return toBookmark(answer.data)
}

export async function deleteBookmark(uploadId: string, bookmarkId: string): Promise<void> {
  await apiJson(bookmarksPath(uploadId) + apiPath`/${checkedId(bookmarkId, 'bookmark')}`, { method: 'DELETE' })
}

/** The word whose start is nearest the time (the first on a tie); 0 for an empty transcript. */
export function bookmarkWordIndex(transcript: readonly TranscriptWord[], timeMs: number): number {
  let best = 0
  let bestDistance = Infinity
  transcript.forEach((word, index) => {
    const distance = Math.abs(toMilliseconds(word.start) - timeMs)
    if (distance < bestDistance) {
      best = index
      bestDistance = distance
    }
  })
  return best
}

export interface BookmarksPanelProps {
  bookmarks: Bookmark[]
  transcript: TranscriptWord[]
  readOnlyMode: boolean
  onSeek: (timeMs: number) => void
  onRemove: (bookmarkId: string) => void
  onUpdateColour: (bookmarkId: string, colour: BookmarkColour) => void
  onAdd: () => void
  onAddToNotes?: (text: string) => void
}

export function BookmarksPanel({ bookmarks, readOnlyMode, onSeek, onRemove, onAdd }: BookmarksPanelProps) {
  return (
    <section className="h-full overflow-auto p-3 text-sm" aria-label="Bookmarks panel" data-standin="bookmarks">
      {!readOnlyMode && (
        <button type="button" onClick={onAdd}>
          Add bookmark
        </button>
      )}
      <ul>
        {bookmarks.map((bookmark) => (
          <li key={bookmark.id} data-bookmark-id={bookmark.id}>
            <button type="button" onClick={() => onSeek(bookmark.timestamp)}>
              {Math.round(bookmark.timestamp / 1000)} s
            </button>
            {!readOnlyMode && (
              <button type="button" onClick={() => onRemove(bookmark.id)}>
                Remove
              </button>
            )}
          </li>
        ))}
      </ul>
    </section>
  )
}
