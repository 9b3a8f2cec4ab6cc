import type { LocaleCode } from './localeCodes'
import type { LocaleOverrides, LocaleTable } from './localeTable'
import { inTableOrder } from './inTableOrder'
import { withOverrides } from './withOverrides'
import { enUS } from './locales/en-US'
import { enGB } from './locales/en-GB'
import { enCA } from './locales/en-CA'
import * as frFR from './locales/fr-FR'
import { frCA } from './locales/fr-CA'
import * as esES from './locales/es-ES'
import { esUS } from './locales/es-US'
import * as nbNO from './locales/nb-NO'

// Locales written out in full.
export const fullLocales = {
  'en-US': enUS,
  'fr-FR': inTableOrder(frFR),
  'es-ES': inTableOrder(esES),
  'nb-NO': inTableOrder(nbNO),
} satisfies Partial<Record<LocaleCode, LocaleTable>>

type FullLocale = keyof typeof fullLocales

// Regional variants: only the texts that differ from their base.
export const localeVariants = {
  'en-GB': { base: 'en-US', overrides: enGB },
  'en-CA': { base: 'en-US', overrides: enCA },
  'fr-CA': { base: 'fr-FR', overrides: frCA },
  'es-US': { base: 'es-ES', overrides: esUS },
} satisfies Record<Exclude<LocaleCode, FullLocale>, { base: FullLocale; overrides: LocaleOverrides }>

function variantTable(code: keyof typeof localeVariants): LocaleTable {
  const { base, overrides } = localeVariants[code]
  return withOverrides(fullLocales[base], overrides)
}

export const localeTables: Record<LocaleCode, LocaleTable> = {
  'en-US': fullLocales['en-US'],
  'en-GB': variantTable('en-GB'),
  'en-CA': variantTable('en-CA'),
  'fr-FR': fullLocales['fr-FR'],
  'fr-CA': variantTable('fr-CA'),
  'es-ES': fullLocales['es-ES'],
  'es-US': variantTable('es-US'),
  'nb-NO': fullLocales['nb-NO'],
}

// One namespace, the default, holding each locale's whole table.
export const localeResources = Object.fromEntries(
  Object.entries(localeTables).map(([code, table]) => [code, { translation: table }]),
) as Record<LocaleCode, { translation: LocaleTable }>
