import type { SectionTable } from '../../localeTable'

export const titleBar: SectionTable<'titleBar'> = {
  label: 'Barre de titre de l’application',
  back: 'Page précédente',
  forward: 'Page suivante',
  history: 'Historique de navigation',
  recentlyVisited: 'Consultés récemment',
  minimize: 'Réduire',
  maximize: 'Agrandir',
  restore: 'Restaurer',
  close: 'Fermer',
}
