import { createLogger } from '../logger'
import { ApiError } from './apiError'
import { apiUrl } from './apiBaseUrl'
import { authenticatedFetch } from './authenticatedFetch'
import { readErrorBody } from './errorBody'

const log = createLogger('HTTP')

/** Posts a file and receives a file. */
export async function apiPostBlob(path: string, body: Blob | BufferSource, contentType: string): Promise<Blob> {
  const url = apiUrl(path)
  const response = await authenticatedFetch((token) =>
    fetch(url, {
      method: 'POST',
      headers:
        token === null
          ? { 'Content-Type': contentType }
          : { 'Content-Type': contentType, Authorization: `Bearer ${token}` },
      body,
    }),
  )
  if (!response.ok) {
    const errorBody = await readErrorBody(response, log, 'Failed to parse blob error response as JSON')
    log.error(`POST ${path} (blob) failed with ${response.status}`, errorBody)
    throw new ApiError(response.status, errorBody)
  }
  return response.blob()
}
