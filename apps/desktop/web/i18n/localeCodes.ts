// The display languages the tables cover, in the order the language picker offers them.
export const localeCodes = ['en-US', 'en-GB', 'en-CA', 'fr-FR', 'fr-CA', 'es-ES', 'es-US', 'nb-NO'] as const

export type LocaleCode = (typeof localeCodes)[number]

export const baseLocale: LocaleCode = 'en-US'

// Labels stay in English in every locale.
export const displayLanguages = [
  { label: 'English (US)', code: 'en-US' },
  { label: 'English (UK)', code: 'en-GB' },
  { label: 'English (Canada)', code: 'en-CA' },
  { label: 'French', code: 'fr-FR' },
  { label: 'French (Canada)', code: 'fr-CA' },
  { label: 'Spanish', code: 'es-ES' },
  { label: 'Spanish (US)', code: 'es-US' },
  { label: 'Norwegian', code: 'nb-NO' },
] as const satisfies readonly { label: string; code: LocaleCode }[]
