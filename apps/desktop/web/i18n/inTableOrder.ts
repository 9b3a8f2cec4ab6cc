import { enUS } from './locales/en-US'
import type { LocaleTable, SectionName } from './localeTable'

// A full locale's sections (its folder's exports) in the order of the en-US table.
export function inTableOrder(sections: LocaleTable): LocaleTable {
  const names = Object.keys(enUS) as SectionName[]
  return Object.fromEntries(names.map((name) => [name, sections[name]])) as LocaleTable
}
