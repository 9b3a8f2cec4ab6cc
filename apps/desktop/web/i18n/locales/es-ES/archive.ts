import type { SectionTable } from '../../localeTable'

export const archive: SectionTable<'archive'> = {
  title: 'Archivo',
  searchPlaceholder: 'Buscar en el archivo...',
  emptyTitle: 'El archivo está vacío.',
  emptyDescription: 'Las carpetas y sesiones archivadas aparecerán aquí.',
  restoreFolder: "Restaurar la carpeta '{{title}}'",
  restoreSession: "Restaurar la sesión '{{title}}'",
}
