import type { SectionTable } from '../../localeTable'

export const routeTitle: SectionTable<'routeTitle'> = {
  dashboard: 'Oversikt',
  archive: 'Arkiv',
  profile: 'Profil',
  record: 'Ta opp',
  screenRecord: 'Skjermopptak',
  upload: 'Last opp',
  recovery: 'Gjenoppretting',
  assignedSessions: 'Tildelte økter',
  session: 'Økt',
  folder: 'Mappe',
}
