import type { SectionTable } from '../../localeTable'

export const noteStatus: SectionTable<'noteStatus'> = {
  none: '-',
  inProgress: 'En curso',
  inReview: 'En revisión',
  done: 'Completado',
  error: 'Cancelado',
  requested: 'Solicitado',
  pending: 'Pendiente',
}
