import { apiJson, apiPath } from '../../core/http'
import { createLogger } from '../../core/logger'
import { BookmarkColour, type Bookmark } from '../../core/records'
import { checkedId } from '../../sessions/api/pathIds'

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
export function toBookmark(bookmark: ServerBookmark): UploadBookmark {
  const colour = BookmarkColour.safeParse(bookmark.color)
  if (!colour.success) log.warn(`Unknown bookmark colour ${JSON.stringify(bookmark.color)}; showing blue`)
  return {
    id: bookmark.id,
    uploadId: bookmark.uploadId,
    timestamp: bookmark.timestamp,
    wordIndex: bookmark.wordIndex ?? null,
    colour: colour.success ? colour.data : 'blue',
    updatedAt: bookmark.updatedAt,
  }
}

export async function listBookmarks(uploadId: string): Promise<UploadBookmark[]> {
  const answer = await apiJson<{ data?: ServerBookmark[] }>(apiPath`/self/uploads/${checkedId(uploadId, 'upload')}/bookmarks`)
  return (answer?.data ?? []).map(toBookmark)
}
