import type { SectionTable } from '../../localeTable'

export const archive: SectionTable<'archive'> = {
  title: 'Arkiv',
  searchPlaceholder: 'Søk i arkivet...',
  emptyTitle: 'Arkivet er tomt.',
  emptyDescription: 'Arkiverte mapper og økter vises her.',
  restoreFolder: "Gjenopprett mappen '{{title}}'",
  restoreSession: "Gjenopprett økten '{{title}}'",
}
