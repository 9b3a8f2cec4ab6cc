// The colour theme: stored on the device as a plain word, shown by the `dark` class on the
// document element. It outlives sign-out, so the look stays when users switch.
export type Theme = 'light' | 'dark' | 'system'

export const themes: readonly Theme[] = ['light', 'dark', 'system']
export const themeStorageKey = 'qv-theme'
export const systemDarkQuery = '(prefers-color-scheme: dark)'

function isTheme(value: unknown): value is Theme {
  return typeof value === 'string' && (themes as readonly string[]).includes(value)
}

/** The stored theme; anything else, or storage that cannot be read, is `system`. */
export function getStoredTheme(): Theme {
  try {
    const stored = globalThis.localStorage?.getItem(themeStorageKey)
    return isTheme(stored) ? stored : 'system'
  } catch {
    return 'system'
  }
}

export function systemPrefersDark(): boolean {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function'
    ? window.matchMedia(systemDarkQuery).matches
    : false
}

/** Stores the theme and repaints at once; `system` takes the system's preference of this moment. */
export function applyTheme(theme: Theme): void {
  try {
    globalThis.localStorage?.setItem(themeStorageKey, theme)
  } catch {
    // The look still changes for this visit.
  }
  const dark = theme === 'system' ? systemPrefersDark() : theme === 'dark'
  document.documentElement.classList.toggle('dark', dark)
}

/**
 * Re-applies `system` on every change of the system's preference, until the returned
 * function is called.
 */
export function followSystemTheme(): () => void {
  if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return () => {}
  const query = window.matchMedia(systemDarkQuery)
  const onChange = () => applyTheme('system')
  query.addEventListener('change', onChange)
  return () => query.removeEventListener('change', onChange)
}
