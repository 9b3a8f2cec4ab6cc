import type { User } from '../../records'
import { authKeys, StoredTokenValues, tokenKeys, userKey, type StoredTokenValues as Tokens } from './tokenKeys'
import { parseStoredUser } from './parseStoredUser'

/** localStorage for a remembered sign-in, sessionStorage for this tab's session only. */
export function pickTokenStorage(remember: boolean): Storage {
  return remember ? localStorage : sessionStorage
}

export function isPageReload(): boolean {
  if (typeof performance === 'undefined' || typeof performance.getEntriesByType !== 'function') return false
  const [entry] = performance.getEntriesByType('navigation') as PerformanceNavigationTiming[]
  return entry?.type === 'reload'
}

let droppedAfterReload = false

/** A session that was not remembered ends when the page is reloaded. Acts once per page load. */
export function dropSessionTokensAfterReload(): void {
  if (droppedAfterReload) return
  droppedAfterReload = true
  if (!isPageReload()) return
  if (sessionStorage.getItem('accessToken') === null || localStorage.getItem('accessToken') !== null) return
  for (const key of authKeys) sessionStorage.removeItem(key)
}

function otherStorage(storage: Storage): Storage {
  return storage === localStorage ? sessionStorage : localStorage
}

export function saveBrowserTokens(tokens: Tokens, remember: boolean): void {
  const storage = pickTokenStorage(remember)
  for (const key of tokenKeys) storage.setItem(key, tokens[key])
  // A sign-in replaces the other storage's tokens, which reading would otherwise prefer.
  for (const key of tokenKeys) otherStorage(storage).removeItem(key)
}

export function loadBrowserTokens(): Tokens | null {
  dropSessionTokensAfterReload()
  const storage = localStorage.getItem('accessToken') !== null ? localStorage : sessionStorage
  const values = Object.fromEntries(tokenKeys.map((key) => [key, storage.getItem(key)]))
  const tokens = StoredTokenValues.safeParse(values)
  return tokens.success ? tokens.data : null
}

export function saveBrowserUser(user: User, remember: boolean): void {
  const storage = pickTokenStorage(remember)
  storage.setItem(userKey, JSON.stringify(user))
  otherStorage(storage).removeItem(userKey)
}

export function loadBrowserUser(): User | null {
  dropSessionTokensAfterReload()
  const storage = localStorage.getItem(userKey) !== null ? localStorage : sessionStorage
  const text = storage.getItem(userKey)
  return text ? parseStoredUser(text) : null
}

export function isBrowserSessionRemembered(): boolean {
  return localStorage.getItem('accessToken') !== null
}

export function clearBrowserTokens(): void {
  for (const key of authKeys) {
    localStorage.removeItem(key)
    sessionStorage.removeItem(key)
  }
}
