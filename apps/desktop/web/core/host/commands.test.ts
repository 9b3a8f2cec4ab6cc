import { afterEach, describe, expect, it, vi } from 'vitest'
import { installFakeHostBridge } from './testing/fakeHostBridge'

async function loadHost() {
  vi.resetModules()
  return import('./index')
}

describe('host commands', () => {
  afterEach(() => vi.restoreAllMocks())

  it('reject outside the desktop host, and the window has no label', async () => {
    const host = await loadHost()
    await expect(host.invoke('popout_emit')).rejects.toThrow('The desktop host is not available')
    await expect(host.listen('x', () => {})).rejects.toThrow('The desktop host is not available')
    expect(host.currentWindowLabel()).toBeNull()
  })

  it('turn a host rejection text into a HostError with that text', async () => {
    const bridge = installFakeHostBridge('main')
    bridge.failures.set('popout_emit', 'Unknown pop-out event')
    const host = await loadHost()
    const failure = await host.invoke('popout_emit', { event: 'x' }).catch((error: unknown) => error)
    expect(failure).toBeInstanceOf(host.HostError)
    expect((failure as Error).message).toBe('Unknown pop-out event')
    bridge.uninstall()
  })

  it('send events to all windows or to one, and tell this window its label', async () => {
    const bridge = installFakeHostBridge('main', '__TALVANE__')
    const host = await loadHost()
    await host.emit('qv:popout-hello', {})
    await host.emitTo('panel-s1-notes', 'qv:notes-insert', { sessionId: 's1', html: '<p/>' })
    expect(bridge.calls).toEqual([
      { command: 'plugin:event|emit', args: { event: 'qv:popout-hello', payload: {} } },
      {
        command: 'plugin:event|emit_to',
        args: { target: 'panel-s1-notes', event: 'qv:notes-insert', payload: { sessionId: 's1', html: '<p/>' } },
      },
    ])
    expect(host.currentWindowLabel()).toBe('main')
    bridge.uninstall()
  })

  it('deliver events with their payload to typed listeners', async () => {
    const bridge = installFakeHostBridge()
    const host = await loadHost()
    const received: string[][] = []
    await host.listen<string[]>('deep-link://new-url', (event) => received.push(event.payload))
    bridge.raise('deep-link://new-url', ['talvane://session/1'])
    expect(received).toEqual([['talvane://session/1']])
    bridge.uninstall()
  })
})
