import type { SectionTable } from '../../localeTable'

export const titleBar: SectionTable<'titleBar'> = {
  label: 'Programmets tittellinje',
  back: 'Gå tilbake',
  forward: 'Gå fremover',
  history: 'Navigasjonslogg',
  recentlyVisited: 'Nylig besøkt',
  minimize: 'Minimer',
  maximize: 'Maksimer',
  restore: 'Gjenopprett',
  close: 'Lukk',
}
