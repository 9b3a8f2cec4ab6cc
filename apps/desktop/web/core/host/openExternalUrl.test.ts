import { afterEach, describe, expect, it, vi } from 'vitest'
import { installFakeHostBridge } from './testing/fakeHostBridge'

async function loadHost() {
  vi.resetModules()
  return import('./index')
}

// Call after loadHost: the fresh host module writes to a fresh logger.
async function captureWarnings() {
  const { setLogThreshold } = await import('../logger')
  setLogThreshold('warn')
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
  return () => warn.mock.calls.map((call) => call[2])
}

afterEach(() => {
  vi.restoreAllMocks()
})

describe('openExternalUrl refuses what is not a web link', () => {
  it.each([
    ['mailto:someone@example.com', 'Refusing to open external URL with disallowed scheme: mailto:'],
    ['tel:+441234567', 'Refusing to open external URL with disallowed scheme: tel:'],
    ['javascript:alert(1)', 'Refusing to open external URL with disallowed scheme: javascript:'],
    ['file:///etc/passwd', 'Refusing to open external URL with disallowed scheme: file:'],
    ['example.com', 'Refusing to open malformed external URL: example.com'],
    ['', 'Refusing to open malformed external URL: '],
  ])('%s', async (url, warning) => {
    const open = vi.spyOn(window, 'open')
    const host = await loadHost()
    const warnings = await captureWarnings()
    await expect(host.openExternalUrl(url)).resolves.toBe(false)
    expect(warnings()).toEqual([warning])
    expect(open).not.toHaveBeenCalled()
  })
})

describe('openExternalUrl in a browser', () => {
  it('opens a new browsing context cut off from this page', async () => {
    const opened = { opener: window } as unknown as Window
    const open = vi.spyOn(window, 'open').mockReturnValue(opened)
    const host = await loadHost()
    await expect(host.openUrl('https://example.com')).resolves.toBe(true)
    expect(open).toHaveBeenCalledWith('https://example.com/', '_blank')
    expect(opened.opener).toBeNull()
  })

  it('answers false when the pop-up is blocked', async () => {
    vi.spyOn(window, 'open').mockReturnValue(null)
    const host = await loadHost()
    await expect(host.openExternalUrl('http://example.com/page?q=1')).resolves.toBe(false)
  })
})

describe('openExternalUrl inside the desktop host', () => {
  it('hands the link to the system and never opens a page window', async () => {
    const bridge = installFakeHostBridge()
    const open = vi.spyOn(window, 'open')
    const host = await loadHost()
    await expect(host.openExternalUrl('https://example.com/a')).resolves.toBe(true)
    expect(bridge.calls).toContainEqual({ command: 'plugin:opener|open_url', args: { url: 'https://example.com/a' } })
    expect(open).not.toHaveBeenCalled()
    bridge.uninstall()
  })

  it('answers false with a warning when the opener fails', async () => {
    const bridge = installFakeHostBridge()
    bridge.failures.set('plugin:opener|open_url', 'Not allowed by scope')
    const host = await loadHost()
    const warnings = await captureWarnings()
    await expect(host.openExternalUrl('https://example.com')).resolves.toBe(false)
    expect(warnings()).toEqual(['Failed to open external URL via opener plugin'])
    bridge.uninstall()
  })
})
