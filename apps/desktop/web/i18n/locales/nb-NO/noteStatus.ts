import type { SectionTable } from '../../localeTable'

export const noteStatus: SectionTable<'noteStatus'> = {
  none: '-',
  inProgress: 'Pågår',
  inReview: 'Til gjennomgang',
  done: 'Fullført',
  error: 'Avbrutt',
  requested: 'Bestilt',
  pending: 'Venter',
}
