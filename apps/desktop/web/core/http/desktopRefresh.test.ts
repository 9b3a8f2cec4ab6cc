import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { installFakeHostBridge, type FakeHostBridge } from '../host/testing/fakeHostBridge'
import { createFakeApiServer, fakeApiBaseUrl, type FakeApiServer } from './testing/fakeApiServer'

let bridge: FakeHostBridge
let server: FakeApiServer

beforeEach(() => {
  bridge = installFakeHostBridge()
  server = createFakeApiServer()
  vi.stubGlobal('fetch', server.fetch)
})

afterEach(() => {
  bridge.uninstall()
  vi.unstubAllGlobals()
})

// A fresh copy of the modules is another window of the same run of the host.
async function startWindow(label = 'main') {
  bridge.label = label
  vi.resetModules()
  const http = await import('./index')
  const tokens = await import('../auth/tokens')
  http.setApiBaseUrl(fakeApiBaseUrl)
  return { http, tokens }
}

describe('token refresh inside the desktop host', () => {
  it.each([
    ['a remembered session', true, 1],
    ['a session of this run only', false, 0],
  ])('keeps the refreshed tokens of %s where they were', async (_, remember, secrets) => {
    const { http, tokens } = await startWindow()
    await tokens.saveTokens({ ...server.signIn(), accessTokenExpiresAt: '2000-01-01T00:00:00Z' }, remember)
    await http.apiJson('/self/things')
    const stored = await tokens.loadTokens()
    expect(server.refreshCount()).toBe(1)
    expect(stored?.accessToken).toBe(server.issuedTokens[2])
    expect(bridge.secrets.size).toBe(secrets)
    const files = JSON.stringify([...bridge.files].map(([path, file]) => [path, [...file]]))
    for (const token of server.issuedTokens) expect(files).not.toContain(token)
  })

  it.each([
    ['the main window', 'main', 'panel-s1-transcript'],
    ['a pop-out', 'panel-s1-transcript', 'main'],
  ])('a refresh in %s is what the other window then sends, without a refresh of its own', async (_, one, other) => {
    const main = await startWindow()
    await main.tokens.saveTokens(server.signIn(), false)
    const refreshing = await startWindow(one)
    const sending = await startWindow(other)
    server.expireAccessTokens()
    bridge.label = one
    await refreshing.http.apiJson('/self/things')
    bridge.label = other
    await sending.http.apiJson('/self/things')
    expect(server.refreshCount()).toBe(1)
    const sent = server.requests.filter((request) => request.path === '/self/things').map((r) => r.authorization)
    expect(sent.slice(1)).toEqual([`Bearer ${server.issuedTokens[2]}`, `Bearer ${server.issuedTokens[2]}`])
  })

  it('a forced sign-out in one window leaves the next window signed out too', async () => {
    const main = await startWindow()
    await main.tokens.saveTokens(server.signIn(), true)
    server.expireAccessTokens()
    server.refuseRefresh = true
    await main.http.apiJson('/self/things').catch(() => {})
    const popout = await startWindow()
    expect(await popout.tokens.loadTokens()).toBeNull()
  })
})
