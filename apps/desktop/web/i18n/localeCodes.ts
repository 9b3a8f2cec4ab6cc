// The display languages the tables cover, in the order the language picker offers them.
export const localeCodes = ['en-US', 'en-GB', 'en-CA', 'fr-FR', 'fr-CA', 'es-ES', 'es-US', 'nb-NO'] as const

export type LocaleCode = (typeof localeCodes)[number]

export const baseLocale: LocaleCode = 'en-US'
