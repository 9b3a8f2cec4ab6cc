import { i18nLogger } from './i18nLogger'
import { baseLocale, displayLanguages } from './localeCodes'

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

// The picker names these by their language alone ("French", not "French (France)").
const namedWithoutRegion: Readonly<Record<string, string>> = { 'fr-FR': 'fr', 'es-ES': 'es', 'nb-NO': 'no' }

/** The platform's name of a language or region in the language `inLanguage`; null when it has none. */
function platformName(options: Intl.DisplayNamesOptions, code: string, inLanguage: string): string | null {
  try {
    return new Intl.DisplayNames([inLanguage], options).of(code) ?? null
  } catch {
    return null
  }
}

/**
 * A display language's name in the language `inLanguage`, for the texts that name it ("Default
 * for French", "Par défaut pour français"): in English these are the picker's own labels.
 */
export function displayLanguageName(code: string, inLanguage: string): string {
  const label = displayLanguages.find((language) => language.code === code)?.label ?? code
  const options = { type: 'language', style: 'short', languageDisplay: 'standard' } as const
  return platformName(options, namedWithoutRegion[code] ?? code, inLanguage) ?? label
}

/** A country's name in the language `inLanguage`, from its region code ("GB": "Royaume-Uni" in French). */
export function countryName(regionCode: string, inLanguage: string, fallback: string): string {
  return platformName({ type: 'region' }, regionCode, inLanguage) ?? fallback
}
