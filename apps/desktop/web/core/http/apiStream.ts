import { createLogger } from '../logger'
import { ApiError } from './apiError'
import { apiRequest } from './apiRequest'

const log = createLogger('HTTP')

/** The least interval between two progress callbacks. */
export const streamThrottleMs = 150

/** Posts the body and reads the growing answer text, reporting the whole text so far. */
export async function apiStream(
  path: string,
  body: unknown,
  onProgress: (text: string) => void,
  options: { signal?: AbortSignal } = {},
): Promise<string> {
  const response = await apiRequest(path, { method: 'POST', body, signal: options.signal })
  if (response.body === null) {
    log.error(`POST ${path} (stream) returned no response body`)
    throw new ApiError(response.status, null)
  }
  const reader = response.body.getReader()
  const decoder = new TextDecoder()
  let text = ''
  let reportedLength = 0
  let lastReport: number | null = null
  for (;;) {
    const { done, value } = await reader.read()
    if (done) break
    text += decoder.decode(value, { stream: true })
    const now = Date.now()
    if (lastReport === null || now - lastReport >= streamThrottleMs) {
      lastReport = now
      reportedLength = text.length
      onProgress(text)
    }
  }
  text += decoder.decode()
  if (text.length > reportedLength) onProgress(text)
  return text
}
