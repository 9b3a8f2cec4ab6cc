import { i18nLogger } from './i18nLogger'
import { baseLocale } from './localeCodes'

// Read before the stores exist, so it parses the stored preferences itself.
export function getStoredDisplayLanguage(): string {
  try {
    const raw = globalThis.localStorage?.getItem('qv-ui')
    if (raw == null) return baseLocale
    const parsed: unknown = JSON.parse(raw)
    const code = storedCode(parsed)
    return code ?? baseLocale
  } catch (error) {
    i18nLogger.warn('Failed to read stored language from localStorage', error)
    return baseLocale
  }
}

function storedCode(parsed: unknown): string | null {
  if (typeof parsed !== 'object' || parsed === null) return null
  const state: unknown = (parsed as { state?: unknown }).state
  if (typeof state !== 'object' || state === null) return null
  const code: unknown = (state as { displayLanguage?: unknown }).displayLanguage
  return typeof code === 'string' && code !== '' ? code : null
}

export function languagePartOf(code: string): string {
  const hyphen = code.indexOf('-')
  return hyphen === -1 ? code : code.slice(0, hyphen)
}

export function applyDocumentLanguage(code: string): void {
  if (typeof document === 'undefined') return
  document.documentElement.lang = languagePartOf(code)
}
