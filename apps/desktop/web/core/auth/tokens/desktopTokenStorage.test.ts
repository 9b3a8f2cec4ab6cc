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

// A fresh copy of the module is another window of the same run of the host.
async function openWindow(label = 'main'): Promise<TokenStorage> {
  bridge.label = label
  vi.resetModules()
  return import('./index')
}

// The program ends and starts again: what the host kept in memory is gone.
async function nextStart(): Promise<TokenStorage> {
  bridge.restart()
  return openWindow()
}

const popout = () => openWindow('panel-s1-transcript')

/** Where a text is on disk: store files and web storage (the secret store is the system's). */
function onDisk(text: string): boolean {
  const files = JSON.stringify([...bridge.files].map(([path, file]) => [path, [...file]]))
  return files.includes(text) || JSON.stringify({ ...localStorage, ...sessionStorage }).includes(text)
}

beforeEach(async () => {
  localStorage.clear()
  sessionStorage.clear()
  bridge = installFakeHostBridge()
  storage = await openWindow()
})

afterEach(() => bridge.uninstall())

describe('token storage inside the desktop host', () => {
  it('keeps remembered tokens in the secret store and only the user in auth.json', async () => {
    await storage.saveTokens(tokens, true)
    await storage.saveUser(sampleUser, true)
    expect(storage.isSessionRemembered()).toBe(true)
    expect([...bridge.secrets.keys()]).toEqual(['auth-tokens'])
    expect([...(bridge.files.get('auth.json')?.keys() ?? [])]).toEqual(['user'])
    expect(onDisk(tokens.accessToken)).toBe(false)
    expect(onDisk(tokens.refreshToken)).toBe(false)

    const later = await nextStart()
    expect(await later.loadTokens()).toEqual(tokens)
    expect(await later.loadUser()).toEqual(sampleUser)
  })

  it('opens auth.json with automatic saving', async () => {
    await storage.saveUser(sampleUser, true)
    expect(bridge.calls).toContainEqual({
      command: 'plugin:store|load',
      args: { path: 'auth.json', options: { autoSave: true } },
    })
  })

  it.each([
    ['without remember me', true, false],
    ['remembered, on a system without a secret store', false, true],
  ])('a sign-in %s reaches every window of this run and nothing of it lasts', async (_, secretStore, remember) => {
    bridge.secretsAvailable = secretStore
    await storage.saveTokens(tokens, remember)
    await storage.saveUser(sampleUser, remember)
    expect(storage.isSessionRemembered()).toBe(false)

    const inPopout = await popout()
    expect(await inPopout.loadTokens()).toEqual(tokens)
    expect(await inPopout.loadUser()).toEqual(sampleUser)
    expect(bridge.secrets.size).toBe(0)
    for (const text of [tokens.accessToken, tokens.refreshToken, sampleUser.email]) expect(onDisk(text)).toBe(false)

    const later = await nextStart()
    expect(await later.loadTokens()).toBeNull()
    expect(await later.loadUser()).toBeNull()
  })

  it('a sign-in without remember me removes what an earlier remembered one stored', async () => {
    await storage.saveTokens(tokens, true)
    await storage.saveUser(sampleUser, true)
    await storage.saveTokens({ ...tokens, accessToken: 'access-2' }, false)
    await storage.saveUser({ ...sampleUser, id: 'second-user' }, false)
    expect(bridge.secrets.size).toBe(0)
    expect(bridge.files.get('auth.json')?.has('user')).toBe(false)
    expect((await storage.loadTokens())?.accessToken).toBe('access-2')
    expect((await storage.loadUser())?.id).toBe('second-user')
  })

  it('a remembered sign-in after one of this run only reads the user from auth.json', async () => {
    await storage.saveUser({ ...sampleUser, id: 'first-user' }, false)
    await storage.saveTokens(tokens, true)
    await storage.saveUser(sampleUser, true)
    expect(await (await popout()).loadUser()).toEqual(sampleUser)
    expect(await (await nextStart()).loadUser()).toEqual(sampleUser)
  })

  it.each([true, false])(
    'tokens refreshed in one window (remembered: %s) are the ones every window reads, and stay where they were',
    async (remember) => {
      await storage.saveTokens(tokens, remember)
      const inPopout = await popout()
      const refreshed = { ...tokens, accessToken: 'access-refreshed', refreshToken: 'refresh-refreshed' }
      expect(await inPopout.saveRefreshedTokens(refreshed)).toBe(true)
      expect(await (await openWindow()).loadTokens()).toEqual(refreshed)
      expect(bridge.secrets.has('auth-tokens')).toBe(remember)
      expect(await (await nextStart()).loadTokens()).toEqual(remember ? refreshed : null)
    },
  )

  it('tokens refreshed after another window ended the sign-in are not kept', async () => {
    await storage.saveTokens(tokens, true)
    const inPopout = await popout()
    await (await openWindow()).clearTokens()
    expect(await inPopout.saveRefreshedTokens({ ...tokens, accessToken: 'late' })).toBe(false)
    expect(await inPopout.loadTokens()).toBeNull()
    expect(bridge.secrets.size).toBe(0)
  })

  it.each([
    ['not JSON', 'nonsense'],
    ['missing a value', JSON.stringify({ ...tokens, refreshToken: '' })],
  ])('treats a stored secret that is %s as no tokens', async (_, secret) => {
    bridge.secrets.set('auth-tokens', secret)
    expect(await storage.loadTokens()).toBeNull()
  })

  it('clearTokens removes the secrets and every key of auth.json, in every window', async () => {
    await storage.saveTokens(tokens, true)
    await storage.saveUser(sampleUser, true)
    bridge.files.get('auth.json')?.set('accessToken', 'left over')
    bridge.files.get('auth.json')?.set('other', 1)
    const before = storage.getLogoutEpoch()
    await storage.clearTokens()
    expect(storage.getLogoutEpoch()).toBe(before + 1)
    expect(bridge.secrets.size).toBe(0)
    expect(bridge.runSecrets.size).toBe(0)
    expect([...(bridge.files.get('auth.json')?.keys() ?? [])]).toEqual(['other'])
    const inPopout = await popout()
    expect(await inPopout.loadTokens()).toBeNull()
    expect(await inPopout.loadUser()).toBeNull()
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
