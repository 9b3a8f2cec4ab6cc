import { apiJson, apiPath } from '../../core/http'
import { createLogger } from '../../core/logger'
import { BookmarkColour, type Bookmark } from '../../core/records'
import { checkedId } from './pathIds'

const log = createLogger('Bookmarks')

export type UploadBookmark = Bookmark & { uploadId: string }

interface ServerBookmark {
  id: string
  uploadId: string
  timestamp: number
  wordIndex?: number | null
  color?: unknown
  updatedAt: string
}

/** A colour outside the palette shows as blue, with a warning that names it. */
export function parseBookmarkColour(value: unknown): BookmarkColour {
  const colour = BookmarkColour.safeParse(value)
  if (colour.success) return colour.data
  log.warn(`Unexpected bookmark colour "${String(value)}" from server — falling back to blue`)
  return 'blue'
}

export function toBookmark(bookmark: ServerBookmark): UploadBookmark {
  return {
    id: bookmark.id,
    uploadId: bookmark.uploadId,
    timestamp: bookmark.timestamp,
    wordIndex: bookmark.wordIndex ?? null,
    colour: parseBookmarkColour(bookmark.color),
    updatedAt: bookmark.updatedAt,
  }
}

const bookmarksPath = (uploadId: string) => apiPath`/self/uploads/${checkedId(uploadId, 'upload')}/bookmarks`
const bookmarkPath = (uploadId: string, bookmarkId: string) =>
  apiPath`/self/uploads/${checkedId(uploadId, 'upload')}/bookmarks/${checkedId(bookmarkId, 'bookmark')}`

function serverBookmark(answer: { data?: ServerBookmark } | undefined): UploadBookmark {
  if (!answer?.data) throw new Error('The server answered without the bookmark')
  return toBookmark(answer.data)
}

export async function listBookmarks(uploadId: string): Promise<UploadBookmark[]> {
  const answer = await apiJson<{ data?: ServerBookmark[] }>(bookmarksPath(uploadId))
  return (answer?.data ?? []).map(toBookmark)
}

/** A bookmark at `timestamp` milliseconds, placed on a word of the transcript. */
export async function createBookmark(uploadId: string, timestamp: number, wordIndex: number): Promise<UploadBookmark> {
  return serverBookmark(
    await apiJson<{ data?: ServerBookmark }>(bookmarksPath(uploadId), {
      method: 'POST',
      body: { timestamp, wordIndex },
    }),
  )
}

export async function updateBookmarkColour(
  uploadId: string,
  bookmarkId: string,
  colour: BookmarkColour,
): Promise<UploadBookmark> {
  const answer = await apiJson<{ data?: ServerBookmark }>(bookmarkPath(uploadId, bookmarkId), {
    method: 'PUT',
    body: { color: colour },
  })
  return serverBookmark(answer)
}

export async function deleteBookmark(uploadId: string, bookmarkId: string): Promise<void> {
  await apiJson(bookmarkPath(uploadId, bookmarkId), { method: 'DELETE' })
}
