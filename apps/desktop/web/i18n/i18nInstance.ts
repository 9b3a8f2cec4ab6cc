import i18next from 'i18next'
import { initReactI18next } from 'react-i18next'
import { applyDocumentLanguage, getStoredDisplayLanguage } from './displayLanguage'
import { baseLocale } from './localeCodes'
import { localeResources } from './localeResources'

export const i18nInstance = i18next.createInstance()

// Synchronous: the tables are in memory, so the first render already has its texts.
export function initI18n(): typeof i18nInstance {
  if (i18nInstance.isInitialized) return i18nInstance
  i18nInstance.use(initReactI18next)
  void i18nInstance.init({
    resources: localeResources,
    lng: getStoredDisplayLanguage(),
    fallbackLng: baseLocale,
    ns: ['translation'],
    defaultNS: 'translation',
    keySeparator: '.',
    nsSeparator: ':',
    pluralSeparator: '_',
    // Texts are rendered as text, never as markup, so values go in unchanged.
    interpolation: { escapeValue: false },
    initAsync: false,
    saveMissing: false,
    returnNull: false,
    returnEmptyString: true,
  })
  applyDocumentLanguage(i18nInstance.language)
  i18nInstance.on('languageChanged', applyDocumentLanguage)
  return i18nInstance
}
