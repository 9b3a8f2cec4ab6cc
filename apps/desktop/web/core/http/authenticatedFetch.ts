import { clearTokens, getLogoutEpoch } from '../auth/tokens'
import { createLogger } from '../logger'
import { notifyAuthFailure } from './authFailure'
import { getValidAccessToken, refreshAccessToken } from './tokenRefresh'

const log = createLogger('HTTP')

export type SendWithToken = (token: string | null) => Promise<Response>

/** Sends with the current token; on a 401 refreshes once, retries once, then signs out. */
export async function authenticatedFetch(send: SendWithToken): Promise<Response> {
  const epoch = getLogoutEpoch()
  let response = await send(await getValidAccessToken())
  if (response.status !== 401) return response

  const token = await refreshAccessToken()
  if (token !== null) {
    response = await send(token)
    if (response.status !== 401) return response
  }

  if (getLogoutEpoch() !== epoch) {
    log.warn('Ignoring a 401 from a request issued before the session ended')
    return response
  }
  log.warn('Authenticated request rejected after refresh; forcing logout')
  try {
    await clearTokens()
  } catch (error) {
    log.warn('Failed to clear stored tokens', error)
  }
  notifyAuthFailure()
  return response
}
