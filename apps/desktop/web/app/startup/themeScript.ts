// The body of the inline script in index.html, kept here as well so that tests run the same rule.
export const themeStorageKey = 'qv-theme'

export function applyStoredTheme(root: HTMLElement, stored: string | null, systemPrefersDark: boolean): void {
  if (stored === 'light') root.classList.remove('dark')
  else if (stored === 'dark' || systemPrefersDark) root.classList.add('dark')
}
