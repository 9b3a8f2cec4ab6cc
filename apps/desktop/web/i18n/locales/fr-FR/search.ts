import type { SectionTable } from '../../localeTable'

export const search: SectionTable<'search'> = {
  removeFromHistory: 'Supprimer « {{term}} » de l’historique',
  previousSearches: 'Recherches précédentes',
}
