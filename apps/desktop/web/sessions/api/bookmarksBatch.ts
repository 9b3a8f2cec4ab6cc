import { apiJson, apiPath } from '../../core/http'

/** Posts the bookmarks taken while recording to the new upload; the server keeps milliseconds. */
export async function createBookmarksBatch(uploadId: string, timestampsSeconds: readonly number[]): Promise<void> {
  const timestamps = timestampsSeconds.map((seconds) => Math.round(seconds * 1000))
  await apiJson(apiPath`/self/uploads/${uploadId}/bookmarks/batch`, { method: 'POST', body: { timestamps } })
}
