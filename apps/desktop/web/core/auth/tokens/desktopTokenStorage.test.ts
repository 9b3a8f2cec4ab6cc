import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { installFakeHostBridge, type FakeHostBridge } from '../../host/testing/fakeHostBridge'
import { sampleUser } from '../../records/testRecords'

type TokenStorage = typeof import('./index')

const tokens = {
  accessToken: 'access-desk',
  accessTokenExpiresAt: '2030-01-01T00:00:00.000Z',
  refreshToken: 'refresh-desk',
  refreshTokenExpiresAt: '2030-02-01T00:00:00.000Z',
}

let bridge: FakeHostBridge
let storage: TokenStorage

// A fresh copy of the module is a new start of the program, or another window of it.
async function startWindow(): Promise<TokenStorage> {
  vi.resetModules()
  return import('./index')
}

function storedAnywhereInClear(text: string): boolean {
  const files = JSON.stringify([...bridge.files].map(([path, file]) => [path, [...file]]))
  return files.includes(text) || JSON.stringify({ ...localStorage, ...sessionStorage }).includes(text)
}

beforeEach(async () => {
  localStorage.clear()
  sessionStorage.clear()
  bridge = installFakeHostBridge()
  storage = await startWindow()
})

afterEach(() => bridge.uninstall())

describe('token storage inside the desktop host', () => {
  it('keeps remembered tokens in the secret store and only the user in auth.json', async () => {
    await storage.saveTokens(tokens, true)
    await storage.saveUser(sampleUser, true)
    expect([...bridge.secrets.keys()]).toEqual(['auth-tokens'])
    expect([...(bridge.files.get('auth.json')?.keys() ?? [])]).toEqual(['user'])
    expect(storedAnywhereInClear(tokens.accessToken)).toBe(false)
    expect(storedAnywhereInClear(tokens.refreshToken)).toBe(false)

    const nextStart = await startWindow()
    expect(await nextStart.loadTokens()).toEqual(tokens)
    expect(await nextStart.loadUser()).toEqual(sampleUser)
  })

  it('opens auth.json with automatic saving', async () => {
    await storage.saveUser(sampleUser, true)
    expect(bridge.calls).toContainEqual({
      command: 'plugin:store|load',
      args: { path: 'auth.json', options: { autoSave: true } },
    })
  })

  it('a sign-in without remember me lasts for this run only', async () => {
    await storage.saveTokens(tokens, false)
    await storage.saveUser(sampleUser, false)
    expect(await storage.loadTokens()).toEqual(tokens)
    expect(await storage.loadUser()).toEqual(sampleUser)
    expect(bridge.secrets.size).toBe(0)
    expect(storedAnywhereInClear(tokens.accessToken)).toBe(false)
    expect(storedAnywhereInClear(sampleUser.email)).toBe(false)

    const nextStart = await startWindow()
    expect(await nextStart.loadTokens()).toBeNull()
    expect(await nextStart.loadUser()).toBeNull()
  })

  it('a sign-in without remember me removes the tokens of an earlier remembered one', async () => {
    await storage.saveTokens(tokens, true)
    await storage.saveTokens({ ...tokens, accessToken: 'access-2' }, false)
    expect(bridge.secrets.size).toBe(0)
    expect((await storage.loadTokens())?.accessToken).toBe('access-2')
  })

  it('without a secret store keeps the tokens in memory for this run', async () => {
    bridge.secretsAvailable = false
    await storage.saveTokens(tokens, true)
    expect(await storage.loadTokens()).toEqual(tokens)
    expect(storedAnywhereInClear(tokens.accessToken)).toBe(false)
    expect(await (await startWindow()).loadTokens()).toBeNull()
  })

  it('lets a pop-out window read a remembered session', async () => {
    await storage.saveTokens(tokens, true)
    const popout = await startWindow()
    expect(await popout.loadTokens()).toEqual(tokens)
  })

  it.each([
    ['not JSON', 'nonsense'],
    ['missing a value', JSON.stringify({ ...tokens, refreshToken: '' })],
  ])('treats a stored secret that is %s as no tokens', async (_, secret) => {
    bridge.secrets.set('auth-tokens', secret)
    expect(await storage.loadTokens()).toBeNull()
  })

  it('clearTokens removes the secret and every key of auth.json', async () => {
    await storage.saveTokens(tokens, true)
    await storage.saveUser(sampleUser, true)
    bridge.files.get('auth.json')?.set('accessToken', 'left over')
    bridge.files.get('auth.json')?.set('other', 1)
    const before = storage.getLogoutEpoch()
    await storage.clearTokens()
    expect(storage.getLogoutEpoch()).toBe(before + 1)
    expect(bridge.secrets.size).toBe(0)
    expect([...(bridge.files.get('auth.json')?.keys() ?? [])]).toEqual(['other'])
    expect(await storage.loadTokens()).toBeNull()
    expect(await storage.loadUser()).toBeNull()
  })

  it('clearTokens still clears auth.json when the secret store refuses, and reports the failure', async () => {
    await storage.saveUser(sampleUser, true)
    bridge.failures.set('plugin:secrets|delete', 'Command not allowed')
    await expect(storage.clearTokens()).rejects.toThrow('Command not allowed')
    expect(bridge.files.get('auth.json')?.size).toBe(0)
  })

  it('loadUser fails on a user text that is not JSON', async () => {
    bridge.files.set('auth.json', new Map([['user', '{oops']]))
    await expect(storage.loadUser()).rejects.toThrow()
  })
})
