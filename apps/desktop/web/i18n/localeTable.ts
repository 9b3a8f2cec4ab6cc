import type { enUS } from './locales/en-US'

// Every locale carries exactly the key set of the en-US table.
export type LocaleTable = typeof enUS

export type SectionName = keyof LocaleTable

export type SectionTable<S extends SectionName> = LocaleTable[S]

type DeepPartial<T> = { [K in keyof T]?: T[K] extends string ? string : DeepPartial<T[K]> }

// A regional variant lists only the texts it changes from its base locale.
export type LocaleOverrides = DeepPartial<LocaleTable>

export type SectionOverrides<S extends SectionName> = DeepPartial<LocaleTable[S]>
