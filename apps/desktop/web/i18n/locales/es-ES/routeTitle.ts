import type { SectionTable } from '../../localeTable'

export const routeTitle: SectionTable<'routeTitle'> = {
  dashboard: 'Panel',
  archive: 'Archivo',
  profile: 'Perfil',
  record: 'Grabar',
  screenRecord: 'Grabar pantalla',
  upload: 'Subir',
  recovery: 'Recuperación',
  assignedSessions: 'Sesiones asignadas',
  session: 'Sesión',
  folder: 'Carpeta',
}
