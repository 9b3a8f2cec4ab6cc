import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { installFakeHostBridge, type FakeHostBridge } from './testing/fakeHostBridge'

type HostModule = typeof import('./index')

// A fresh copy of the host module (and of the logger it writes to) reads the platform anew.
async function loadHost(): Promise<HostModule> {
  vi.resetModules()
  return import('./index')
}

async function logWarnings() {
  const { setLogThreshold } = await import('../logger')
  setLogThreshold('warn')
  return vi.spyOn(console, 'warn').mockImplementation(() => {})
}

afterEach(() => {
  vi.restoreAllMocks()
})

describe('window bridges outside the desktop host', () => {
  it('answer as a framed, restored window and do nothing', async () => {
    const host = await loadHost()
    await expect(host.isWindowDecorated()).resolves.toBe(true)
    await expect(host.isWindowMaximized()).resolves.toBe(false)
    await expect(host.minimizeWindow()).resolves.toBeUndefined()
    await expect(host.toggleMaximizeWindow()).resolves.toBeUndefined()
    await expect(host.closeWindow()).resolves.toBeUndefined()
    const unsubscribe = await host.onWindowResized(() => {})
    expect(unsubscribe()).toBeUndefined()
    await expect(host.getCurrentAppWindow()).rejects.toThrow('The desktop host is not available')
  })
})

describe('window bridges inside the desktop host', () => {
  let bridge: FakeHostBridge
  let host: HostModule

  beforeEach(async () => {
    bridge = installFakeHostBridge('panel-s1-notes')
    host = await loadHost()
  })

  afterEach(() => bridge.uninstall())

  it.each([
    ['minimizeWindow', 'plugin:window|minimize'],
    ['toggleMaximizeWindow', 'plugin:window|toggle_maximize'],
    ['closeWindow', 'plugin:window|close'],
    ['isWindowDecorated', 'plugin:window|is_decorated'],
    ['isWindowMaximized', 'plugin:window|is_maximized'],
  ] as const)('%s calls %s on this window', async (operation, command) => {
    await host[operation]()
    expect(bridge.calls).toContainEqual({ command, args: { label: 'panel-s1-notes' } })
  })

  it('reads the window state from the host', async () => {
    bridge.decorated = false
    await host.toggleMaximizeWindow()
    await expect(host.isWindowMaximized()).resolves.toBe(true)
    await expect(host.isWindowDecorated()).resolves.toBe(false)
  })

  it.each([
    ['minimizeWindow', 'plugin:window|minimize', 'Failed to minimize window', undefined],
    ['toggleMaximizeWindow', 'plugin:window|toggle_maximize', 'Failed to toggle maximize window', undefined],
    ['closeWindow', 'plugin:window|close', 'Failed to close window', undefined],
    ['isWindowDecorated', 'plugin:window|is_decorated', 'Failed to read window decoration state', true],
    ['isWindowMaximized', 'plugin:window|is_maximized', 'Failed to read window maximized state', false],
  ] as const)('%s warns and answers neutrally when the host refuses', async (operation, command, warning, result) => {
    const warn = await logWarnings()
    bridge.failures.set(command, 'Command not allowed')
    await expect(host[operation]()).resolves.toBe(result)
    const [format, , message, detail] = warn.mock.calls[0] ?? []
    expect(format).toContain('[WindowControls]')
    expect(message).toBe(warning)
    expect(detail).toBeInstanceOf(host.HostError)
    expect((detail as Error).message).toBe('Command not allowed')
  })

  it('calls the resize callback with no argument on every resize, until unsubscribed', async () => {
    const callback = vi.fn()
    const unsubscribe = await host.onWindowResized(callback)
    bridge.raise('window-resized', { width: 800, height: 600 })
    bridge.raise('window-resized', { width: 900, height: 600 })
    expect(callback).toHaveBeenCalledTimes(2)
    expect(callback).toHaveBeenCalledWith()
    unsubscribe()
    await Promise.resolve()
    bridge.raise('window-resized', {})
    expect(callback).toHaveBeenCalledTimes(2)
  })

  it('gives a no-op unsubscribe when the subscription fails', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    bridge.failures.set('plugin:event|listen', 'refused')
    const unsubscribe = await host.onWindowResized(() => {})
    expect(unsubscribe()).toBeUndefined()
  })
})
