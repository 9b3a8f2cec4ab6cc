import { asError } from '../../errors'
import { addLogSecret } from '../../logger'
import { isDesktop } from '../../platform'
import type { User } from '../../records'
import {
  clearBrowserTokens,
  isBrowserSessionRemembered,
  loadBrowserTokens,
  loadBrowserUser,
  saveBrowserTokens,
  saveBrowserUser,
} from './browserTokenStorage'
import {
  clearDesktopTokens,
  isDesktopSessionRemembered,
  loadDesktopTokens,
  loadDesktopUser,
  saveDesktopTokens,
  saveRefreshedDesktopTokens,
  saveDesktopUser,
} from './desktopTokenStorage'
import { raiseLogoutEpoch } from './logoutEpoch'
import { tokenKeys, type StoredTokenValues } from './tokenKeys'

function keepOutOfLogs(tokens: StoredTokenValues): void {
  addLogSecret(tokens.accessToken)
  addLogSecret(tokens.refreshToken)
}

function onlyTokenValues(tokens: StoredTokenValues): StoredTokenValues {
  return Object.fromEntries(tokenKeys.map((key) => [key, tokens[key]])) as StoredTokenValues
}

export async function saveTokens(tokens: StoredTokenValues, remember: boolean): Promise<void> {
  keepOutOfLogs(tokens)
  const values = onlyTokenValues(tokens)
  if (isDesktop) await saveDesktopTokens(values, remember)
  else saveBrowserTokens(values, remember)
}

/**
 * Refreshed tokens, kept where the session's are; false, with nothing stored, when the desktop
 * host no longer keeps the session (another window ended it meanwhile).
 */
export async function saveRefreshedTokens(tokens: StoredTokenValues): Promise<boolean> {
  keepOutOfLogs(tokens)
  const values = onlyTokenValues(tokens)
  if (isDesktop) return saveRefreshedDesktopTokens(values)
  saveBrowserTokens(values, isBrowserSessionRemembered())
  return true
}

/** The stored tokens, or null unless all four values are present and non-empty. */
export async function loadTokens(): Promise<StoredTokenValues | null> {
  const tokens = isDesktop ? await loadDesktopTokens() : loadBrowserTokens()
  if (tokens) keepOutOfLogs(tokens)
  return tokens
}

export async function saveUser(user: User, remember: boolean): Promise<void> {
  if (isDesktop) await saveDesktopUser(user, remember)
  else saveBrowserUser(user, remember)
}

/** The stored user, null when none; fails when the stored text is not a JSON record. */
export async function loadUser(): Promise<User | null> {
  return isDesktop ? loadDesktopUser() : loadBrowserUser()
}

/** Whether the tokens of the sign-in made in this window last beyond this run. */
export function isSessionRemembered(): boolean {
  return isDesktop ? isDesktopSessionRemembered() : isBrowserSessionRemembered()
}

/** Ends the session: the logout epoch goes up at once, then every stored key goes. */
export function clearTokens(): Promise<void> {
  raiseLogoutEpoch()
  if (isDesktop) return clearDesktopTokens()
  try {
    clearBrowserTokens()
    return Promise.resolve()
  } catch (error) {
    return Promise.reject(asError(error))
  }
}

/** True when the moment is now or earlier; an unparsable text counts as not expired. */
export function isExpired(dateTime: string): boolean {
  const moment = Date.parse(dateTime)
  return !Number.isNaN(moment) && moment <= Date.now()
}

/** Milliseconds until the stored refresh token expires (negative once expired), or null. */
export async function getRefreshTokenTimeLeftMs(): Promise<number | null> {
  const tokens = await loadTokens()
  return tokens === null ? null : Date.parse(tokens.refreshTokenExpiresAt) - Date.now()
}
