import { afterEach, describe, expect, it, vi } from 'vitest'
import { applyTheme, followSystemTheme, getStoredTheme } from './theme'

// A system preference that the test can change, with its listeners.
function stubSystem(dark: boolean) {
  const listeners = new Set<() => void>()
  const state = { dark }
  vi.stubGlobal('matchMedia', (query: string) => ({
    get matches() {
      return query === '(prefers-color-scheme: dark)' && state.dark
    },
    addEventListener: (_: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
  }))
  return {
    set(next: boolean) {
      state.dark = next
      for (const listener of listeners) listener()
    },
    listeners,
  }
}

const isDark = () => document.documentElement.classList.contains('dark')

afterEach(() => {
  vi.unstubAllGlobals()
  localStorage.clear()
  document.documentElement.classList.remove('dark')
})

describe('the stored theme', () => {
  it.each([
    [null, 'system'],
    ['light', 'light'],
    ['dark', 'dark'],
    ['system', 'system'],
    ['Dark', 'system'],
    ['sepia', 'system'],
  ])('%j reads as %s', (stored, theme) => {
    if (stored !== null) localStorage.setItem('qv-theme', stored)
    expect(getStoredTheme()).toBe(theme)
  })
})

describe('applying a theme', () => {
  it.each([
    ['light', false, false],
    ['light', true, false],
    ['dark', false, true],
    ['dark', true, true],
    ['system', false, false],
    ['system', true, true],
  ] as const)('%s with the system dark %s: dark %s, and stored', (theme, systemDark, dark) => {
    stubSystem(systemDark)
    document.documentElement.classList.toggle('dark', !dark)
    applyTheme(theme)
    expect(isDark()).toBe(dark)
    expect(localStorage.getItem('qv-theme')).toBe(theme)
  })

  it('follows the system while followed, and no longer once let go', () => {
    const system = stubSystem(false)
    applyTheme('system')
    const stop = followSystemTheme()
    system.set(true)
    expect(isDark()).toBe(true)
    system.set(false)
    expect(isDark()).toBe(false)
    stop()
    expect(system.listeners.size).toBe(0)
    system.set(true)
    expect(isDark()).toBe(false)
  })
})
