// The flag of each display language, shipped with the app so that it shows offline.
import caFlag from 'flag-icons/flags/4x3/ca.svg'
import esFlag from 'flag-icons/flags/4x3/es.svg'
import frFlag from 'flag-icons/flags/4x3/fr.svg'
import gbFlag from 'flag-icons/flags/4x3/gb.svg'
import noFlag from 'flag-icons/flags/4x3/no.svg'
import usFlag from 'flag-icons/flags/4x3/us.svg'

export const displayLanguageFlags: Readonly<Record<string, string>> = {
  'en-US': usFlag,
  'en-GB': gbFlag,
  'en-CA': caFlag,
  'fr-FR': frFlag,
  'fr-CA': caFlag,
  'es-ES': esFlag,
  'es-US': usFlag,
  'nb-NO': noFlag,
}
