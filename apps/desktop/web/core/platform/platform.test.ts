import { afterEach, describe, expect, it, vi } from 'vitest'
import { installFakeHostBridge } from '../host/testing/fakeHostBridge'
import { detectDesktop, detectMac } from './platform'

describe('detectMac', () => {
  it.each([
    [{ platform: 'MacIntel', userAgent: '' }, true],
    [{ platform: 'iPad', userAgent: '' }, true],
    [{ platform: 'iphone', userAgent: '' }, true],
    [{ platform: '', userAgent: 'Mozilla/5.0 (iPod touch; CPU iPhone OS 17_0)' }, true],
    [{ platform: 'Win32', userAgent: 'Mozilla/5.0 (Macintosh)' }, false],
    [{ platform: 'Win32', userAgent: 'Mozilla/5.0 (Windows NT 10.0)' }, false],
    [{ platform: 'Linux x86_64', userAgent: '' }, false],
    [undefined, false],
  ])('%j → %s', (nav, expected) => {
    expect(detectMac(nav)).toBe(expected)
  })
})

describe('detectDesktop', () => {
  it.each([['__TALVANE_INTERNALS__'], ['__TALVANE__']])('sees the bridge under %s', (name) => {
    expect(detectDesktop({ [name]: {} })).toBe(true)
  })

  it('is false without a bridge or a window', () => {
    expect(detectDesktop({})).toBe(false)
    expect(detectDesktop(undefined)).toBe(false)
  })
})

describe('the flags of this page', () => {
  afterEach(() => {
    vi.unstubAllGlobals()
    vi.resetModules()
  })

  async function flagsWith(nav: { platform: string; userAgent: string }, desktop: boolean) {
    vi.stubGlobal('navigator', nav)
    const bridge = desktop ? installFakeHostBridge('main', '__TALVANE__') : null
    vi.resetModules()
    const flags = await import('./platform')
    bridge?.uninstall()
    return { isDesktop: flags.isDesktop, isMac: flags.isMac, isWindowsDesktop: flags.isWindowsDesktop }
  }

  it.each([
    [
      'a Mac inside the desktop host',
      { platform: 'MacIntel', userAgent: '' },
      true,
      { isDesktop: true, isMac: true, isWindowsDesktop: false },
    ],
    [
      'Windows in a browser',
      { platform: 'Win32', userAgent: '' },
      false,
      { isDesktop: false, isMac: false, isWindowsDesktop: false },
    ],
    [
      'Linux inside the desktop host',
      { platform: 'Linux x86_64', userAgent: '' },
      true,
      { isDesktop: true, isMac: false, isWindowsDesktop: true },
    ],
    [
      'an iPad in a browser',
      { platform: 'iPad', userAgent: '' },
      false,
      { isDesktop: false, isMac: true, isWindowsDesktop: false },
    ],
  ])('on %s', async (_, nav, desktop, expected) => {
    expect(await flagsWith(nav, desktop)).toEqual(expected)
  })
})
