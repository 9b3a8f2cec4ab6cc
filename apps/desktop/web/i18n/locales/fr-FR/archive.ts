import type { SectionTable } from '../../localeTable'

export const archive: SectionTable<'archive'> = {
  title: 'Archives',
  searchPlaceholder: 'Rechercher dans les archives...',
  emptyTitle: 'Les archives sont vides.',
  emptyDescription: 'Les dossiers et sessions archivés apparaîtront ici.',
  restoreFolder: 'Restaurer le dossier « {{title}} »',
  restoreSession: 'Restaurer la session « {{title}} »',
}
