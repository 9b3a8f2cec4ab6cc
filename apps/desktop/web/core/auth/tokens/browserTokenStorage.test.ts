import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { sampleUser } from '../../records/testRecords'

type TokenStorage = typeof import('./index')

const tokens = {
  accessToken: 'access-a',
  accessTokenExpiresAt: '2030-01-01T00:00:00.000Z',
  refreshToken: 'refresh-a',
  refreshTokenExpiresAt: '2030-02-01T00:00:00.000Z',
}

let storage: TokenStorage

// A fresh copy of the module is a fresh page load.
async function loadPage(navigationType: string = 'navigate'): Promise<TokenStorage> {
  vi.spyOn(performance, 'getEntriesByType').mockReturnValue([{ type: navigationType } as PerformanceNavigationTiming])
  vi.resetModules()
  return import('./index')
}

beforeEach(async () => {
  localStorage.clear()
  sessionStorage.clear()
  storage = await loadPage()
})

afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
})

describe('token storage in a browser', () => {
  it.each([
    [true, localStorage, sessionStorage],
    [false, sessionStorage, localStorage],
  ])('with remember me %s keeps tokens and user in the chosen storage only', async (remember, chosen, other) => {
    await storage.saveTokens({ ...tokens, tokenType: 'bearer' } as typeof tokens, remember)
    await storage.saveUser(sampleUser, remember)
    expect(Object.keys({ ...chosen }).sort()).toEqual([
      'accessToken',
      'accessTokenExpiresAt',
      'refreshToken',
      'refreshTokenExpiresAt',
      'user',
    ])
    expect(other.length).toBe(0)
    expect(await storage.loadTokens()).toEqual(tokens)
    expect(await storage.loadUser()).toEqual(sampleUser)
    expect(storage.isSessionRemembered()).toBe(remember)
  })

  it('picks localStorage for remember me and sessionStorage otherwise', () => {
    expect(storage.pickTokenStorage(true)).toBe(localStorage)
    expect(storage.pickTokenStorage(false)).toBe(sessionStorage)
  })

  it('a sign-in without remember me replaces a remembered one', async () => {
    await storage.saveTokens(tokens, true)
    await storage.saveUser(sampleUser, true)
    const next = { ...tokens, accessToken: 'access-b', refreshToken: 'refresh-b' }
    await storage.saveTokens(next, false)
    await storage.saveUser({ ...sampleUser, id: 'user-2' }, false)
    expect(await storage.loadTokens()).toEqual(next)
    expect((await storage.loadUser())?.id).toBe('user-2')
  })

  it.each(storageKeysOf(tokens))('loadTokens gives null when %s is missing or empty', async (key) => {
    await storage.saveTokens(tokens, true)
    localStorage.setItem(key, '')
    expect(await storage.loadTokens()).toBeNull()
    localStorage.removeItem(key)
    expect(await storage.loadTokens()).toBeNull()
  })

  it.each([
    ['absent', null, null],
    ['empty', '', null],
  ])('loadUser gives null for an %s user', async (_, text, expected) => {
    if (text !== null) localStorage.setItem('user', text)
    expect(await storage.loadUser()).toBe(expected)
  })

  it('loadUser fails on a user text that is not JSON', async () => {
    localStorage.setItem('user', '{not json')
    await expect(storage.loadUser()).rejects.toThrow()
  })

  it('clearTokens raises the logout epoch first, then removes the five keys from both storages', async () => {
    await storage.saveTokens(tokens, true)
    await storage.saveUser(sampleUser, false)
    localStorage.setItem('qv-theme', 'dark')
    const before = storage.getLogoutEpoch()
    const clearing = storage.clearTokens()
    expect(storage.getLogoutEpoch()).toBe(before + 1)
    await clearing
    expect({ ...localStorage }).toEqual({ 'qv-theme': 'dark' })
    expect(sessionStorage.length).toBe(0)
  })

  it('a session of this tab only ends with a page reload; a remembered one survives', async () => {
    await storage.saveTokens(tokens, false)
    await storage.saveUser(sampleUser, false)
    const reloaded = await loadPage('reload')
    expect(await reloaded.loadTokens()).toBeNull()
    expect(await reloaded.loadUser()).toBeNull()

    await reloaded.saveTokens(tokens, true)
    await reloaded.saveUser(sampleUser, true)
    const reloadedAgain = await loadPage('reload')
    expect(await reloadedAgain.loadTokens()).toEqual(tokens)
  })

  it('drops session tokens only once per page load', async () => {
    const reloaded = await loadPage('reload')
    await reloaded.loadTokens()
    await reloaded.saveTokens(tokens, false)
    expect(await reloaded.loadTokens()).toEqual(tokens)
  })

  it('keeps a session of this tab across a plain navigation', async () => {
    await storage.saveTokens(tokens, false)
    const navigated = await loadPage('navigate')
    expect(await navigated.loadTokens()).toEqual(tokens)
  })
})

describe('expiry', () => {
  it.each([
    ['2000-01-01T00:00:00Z', true],
    ['2026-06-01T12:00:00.000Z', true],
    ['2026-06-01T12:00:00.001Z', false],
    ['2099-01-01T00:00:00Z', false],
    ['not a date', false],
    ['', false],
  ])('isExpired(%j) at noon on 1 June 2026 → %s', (text, expected) => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date('2026-06-01T12:00:00.000Z'))
    expect(storage.isExpired(text)).toBe(expected)
  })

  it('tells the time left on the refresh token, or null without tokens', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date('2030-01-31T23:59:00.000Z'))
    expect(await storage.getRefreshTokenTimeLeftMs()).toBeNull()
    await storage.saveTokens(tokens, true)
    expect(await storage.getRefreshTokenTimeLeftMs()).toBe(60_000)
    vi.setSystemTime(new Date('2030-02-01T00:00:01.000Z'))
    expect(await storage.getRefreshTokenTimeLeftMs()).toBe(-1000)
  })
})

function storageKeysOf(value: object): string[] {
  return Object.keys(value)
}
