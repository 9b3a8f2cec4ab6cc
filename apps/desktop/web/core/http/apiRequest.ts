import type { z } from 'zod'
import { createLogger } from '../logger'
import { ApiEnvelope, checkRecord } from '../records'
import { ApiError } from './apiError'
import { apiUrl } from './apiBaseUrl'
import { authenticatedFetch } from './authenticatedFetch'
import { readErrorBody } from './errorBody'

const log = createLogger('HTTP')

export interface ApiRequestOptions {
  method?: string
  /** Any JSON value; absent sends no body. */
  body?: unknown
  headers?: Record<string, string>
  /** false sends no bearer token and never refreshes. */
  authenticated?: boolean
  signal?: AbortSignal
}

/** One server call; the 2xx response, or ApiError for any other status. */
export async function apiRequest(path: string, options: ApiRequestOptions = {}): Promise<Response> {
  const { method = 'GET', body, authenticated = true, signal } = options
  const url = apiUrl(path)
  const headers: Record<string, string> = { ...options.headers }
  if (body !== undefined) headers['Content-Type'] = 'application/json'

  const send = (token: string | null) =>
    fetch(url, {
      method,
      headers: token === null ? headers : { ...headers, Authorization: `Bearer ${token}` },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal,
    })

  const response = authenticated ? await authenticatedFetch(send) : await send(null)
  if (!response.ok) {
    const errorBody = await readErrorBody(response, log, 'Failed to parse error response body as JSON')
    log.error(`${method} ${path} failed with ${response.status}`, errorBody)
    throw new ApiError(response.status, errorBody)
  }
  return response
}

/** The answer's parsed JSON; nothing for a 204. */
export async function apiJson<T = unknown>(path: string, options?: ApiRequestOptions): Promise<T | undefined> {
  const response = await apiRequest(path, options)
  if (response.status === 204) return undefined
  return (await response.json()) as T
}

/** The `data` of an enveloped answer, checked against its record. */
export async function apiData<S extends z.ZodType>(
  path: string,
  record: S,
  options?: ApiRequestOptions,
): Promise<z.output<S>> {
  const answer = checkRecord(ApiEnvelope(record), await apiJson(path, options)) as { data: z.output<S> }
  return answer.data
}
