import i18next from 'i18next'
import { initReactI18next } from 'react-i18next'
import { useUiPreferencesStore } from '../core/stores'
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
  // The texts follow this window's changes of the stored preference, the sign-in and sign-out
  // wipe's included, so that the interface shows at once the language it would start with. Another
  // window's choice arrives by rehydration and leaves this window's texts as they are.
  let otherWindowsChange = false
  // Absent when local storage could not be used at all.
  const persistence = useUiPreferencesStore.persist as typeof useUiPreferencesStore.persist | undefined
  persistence?.onHydrate(() => (otherWindowsChange = true))
  persistence?.onFinishHydration(() => (otherWindowsChange = false))
  useUiPreferencesStore.subscribe((state, previous) => {
    if (otherWindowsChange || state.displayLanguage === previous.displayLanguage) return
    if (state.displayLanguage !== i18nInstance.language) void i18nInstance.changeLanguage(state.displayLanguage)
  })
  return i18nInstance
}
