import type { LocaleOverrides } from '../../localeTable'

// Changes from fr-FR only.
export const frCA: LocaleOverrides = {}
