import 'i18next'
import type { LocaleTable } from './localeTable'

// Typing t() by the en-US table: a key it lacks fails to compile.
declare module 'i18next' {
  interface CustomTypeOptions {
    defaultNS: 'translation'
    resources: { translation: LocaleTable }
  }
}
