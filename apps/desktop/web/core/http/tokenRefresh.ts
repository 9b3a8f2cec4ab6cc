import { getLogoutEpoch, isExpired, loadTokens, saveRefreshedTokens, type StoredTokenValues } from '../auth/tokens'
import { StoredTokenValues as RefreshedTokens } from '../auth/tokens/tokenKeys'
import { createLogger } from '../logger'
import { apiUrl } from './apiBaseUrl'
import { resetAuthFailure } from './authFailure'

const log = createLogger('HTTP')

/** One refresh request for the session of the given epoch; the new access token or null. */
export async function requestTokenRefresh(epoch: number): Promise<string | null> {
  try {
    const tokens = await loadTokens()
    if (tokens === null) return null
    const response = await fetch(apiUrl('/login/refresh'), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ refreshToken: tokens.refreshToken }),
    })
    if (!response.ok) {
      log.warn('Silent token refresh failed', response.status)
      return null
    }
    log.debug('Token refreshed successfully')
    // Stored tokens must stay whole: a short answer is a failed refresh, not a sign-in.
    const refreshed: StoredTokenValues = RefreshedTokens.parse(await response.json())
    if (getLogoutEpoch() !== epoch || !(await saveRefreshedTokens(refreshed))) {
      log.warn('Discarding refreshed tokens: the session ended while the refresh was in flight')
      return null
    }
    resetAuthFailure()
    return refreshed.accessToken
  } catch (error) {
    log.warn('Silent token refresh failed', error)
    return null
  }
}

let slot: { epoch: number; pending: Promise<string | null> } | null = null

/** Every caller of the same session shares one pending refresh. */
export function refreshAccessToken(): Promise<string | null> {
  const epoch = getLogoutEpoch()
  if (slot !== null && slot.epoch === epoch) return slot.pending
  const pending = requestTokenRefresh(epoch)
  const entry = { epoch, pending }
  slot = entry
  void pending.finally(() => {
    if (slot === entry) slot = null
  })
  return pending
}

/** A usable access token, refreshing an expired one; null when signed out or refresh failed. */
export async function getValidAccessToken(): Promise<string | null> {
  const tokens = await loadTokens()
  if (tokens === null) return null
  if (isExpired(tokens.accessTokenExpiresAt)) return refreshAccessToken()
  return tokens.accessToken
}
