import type { SectionTable } from '../../localeTable'

export const search: SectionTable<'search'> = {
  removeFromHistory: 'Eliminar "{{term}}" del historial',
  previousSearches: 'Búsquedas anteriores',
}
