import { initI18n } from './i18nInstance'

export { i18nInstance, initI18n } from './i18nInstance'
export {
  getStoredDisplayLanguage,
  languagePartOf,
  applyDocumentLanguage,
  displayLanguageName,
  countryName,
} from './displayLanguage'
export { displayLanguages, localeCodes, baseLocale, type LocaleCode } from './localeCodes'
export { localeResources } from './localeResources'
export type { LocaleTable, SectionName, SectionTable, SectionOverrides, LocaleOverrides } from './localeTable'

// Initialised once per window, as soon as the front end's script loads.
initI18n()
