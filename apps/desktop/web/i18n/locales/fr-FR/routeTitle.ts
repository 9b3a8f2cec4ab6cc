import type { SectionTable } from '../../localeTable'

export const routeTitle: SectionTable<'routeTitle'> = {
  dashboard: 'Tableau de bord',
  archive: 'Archives',
  profile: 'Profil',
  record: 'Enregistrer',
  screenRecord: 'Enregistrement d’écran',
  upload: 'Importer',
  recovery: 'Récupération',
  assignedSessions: 'Sessions assignées',
  session: 'Session',
  folder: 'Dossier',
}
