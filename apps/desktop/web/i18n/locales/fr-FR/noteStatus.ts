import type { SectionTable } from '../../localeTable'

export const noteStatus: SectionTable<'noteStatus'> = {
  none: '-',
  inProgress: 'En cours',
  inReview: 'En relecture',
  done: 'Terminé',
  error: 'Annulé',
  requested: 'Demandé',
  pending: 'En attente',
}
