import type { SectionTable } from '../../localeTable'

export const search: SectionTable<'search'> = {
  removeFromHistory: 'Fjern "{{term}}" fra loggen',
  previousSearches: 'Tidligere søk',
}
