import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { z } from 'zod'
import { installFakeHostBridge, type FakeHostBridge } from './testing/fakeHostBridge'

async function loadHost() {
  vi.resetModules()
  return import('./index')
}

describe('key-value store', () => {
  let bridge: FakeHostBridge

  beforeEach(() => {
    bridge = installFakeHostBridge()
  })

  afterEach(() => bridge.uninstall())

  it('opens a file with its options and reads back what was written', async () => {
    const host = await loadHost()
    const store = await host.loadKeyValueStore('prefs.json', { autoSave: true })
    expect(bridge.calls[0]).toEqual({
      command: 'plugin:store|load',
      args: { path: 'prefs.json', options: { autoSave: true } },
    })
    await store.set('count', 3)
    await store.set('name', 'x')
    expect(await store.get('count', z.number())).toBe(3)
    expect(await store.get('missing', z.number())).toBeUndefined()
    expect(await store.has('name')).toBe(true)
    expect(await store.keys()).toEqual(['count', 'name'])
    expect(await store.entries()).toEqual([
      ['count', 3],
      ['name', 'x'],
    ])
    expect(await store.length()).toBe(2)
    expect(await store.delete('name')).toBe(true)
    expect(await store.values()).toEqual([3])
    await store.clear()
    expect(await store.length()).toBe(0)
  })

  it('fails when a stored value does not match the expected type', async () => {
    const host = await loadHost()
    const store = await host.loadKeyValueStore('prefs.json')
    await store.set('count', 'three')
    await expect(store.get('count', z.number())).rejects.toThrow()
  })

  it('finds a file this window has open, or null', async () => {
    const host = await loadHost()
    expect(await host.getLoadedKeyValueStore('auth.json')).toBeNull()
    const opened = await host.loadKeyValueStore('auth.json')
    expect((await host.getLoadedKeyValueStore('auth.json'))?.rid).toBe(opened.rid)
  })

  it('is not there outside the desktop host', async () => {
    bridge.uninstall()
    const host = await loadHost()
    await expect(host.loadKeyValueStore('auth.json')).rejects.toThrow('The desktop host is not available')
  })
})

describe('secret storage', () => {
  it('keeps, replaces, reads and deletes secrets', async () => {
    const bridge = installFakeHostBridge()
    const host = await loadHost()
    expect(await host.setSecret('a', 'value', true)).toBe(true)
    expect(await host.replaceSecret('a', 'newer')).toBe(true)
    expect(await host.getSecret('a')).toBe('newer')
    await host.deleteSecret('a')
    expect(await host.getSecret('a')).toBeNull()
    expect(await host.replaceSecret('a', 'late')).toBe(false)
    bridge.uninstall()
  })

  it('tells a system without a secret store apart from other failures', async () => {
    const bridge = installFakeHostBridge()
    const host = await loadHost()
    bridge.secretsAvailable = false
    const missing = await host.getSecret('a').catch((error: unknown) => error)
    expect(host.isSecretStorageUnavailable(missing)).toBe(true)
    bridge.secretsAvailable = true
    bridge.failures.set('plugin:secrets|get', 'Command not allowed')
    const refused = await host.getSecret('a').catch((error: unknown) => error)
    expect(host.isSecretStorageUnavailable(refused)).toBe(false)
    bridge.uninstall()
  })
})
