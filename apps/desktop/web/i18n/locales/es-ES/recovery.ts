import type { SectionTable } from '../../localeTable'

export const recovery: SectionTable<'recovery'> = {
  title: 'Recuperación de sesiones',
  description:
    'Estas sesiones se interrumpieron antes de terminar de subirse. Puedes recuperarlas o descartar los datos en caché.',
  uploadingPercent: 'Subiendo {{percent}} %',
  recoverSession: 'Recuperar "{{title}}"',
  discardSession: 'Descartar "{{title}}"',
  resumeSession: 'Reanudar "{{title}}"',
  searchPlaceholder: 'Buscar en recuperación...',
  emptyTitle: 'No hay sesiones que recuperar',
  emptyDescription: 'Las sesiones que se interrumpan durante la subida aparecerán aquí.',
  discardConfirmTitle: '¿Descartar la sesión?',
  discardConfirmMessage:
    'Se eliminarán definitivamente los datos de grabación en caché. Esta acción no se puede deshacer.',
  discardAllTitle: '¿Descartar todas las sesiones?',
  discardSelectedTitle: '¿Descartar las sesiones seleccionadas?',
  discardAllMessage:
    'Se eliminarán definitivamente todos los datos de grabación en caché. Esta acción no se puede deshacer.',
  confirmYes: 'Sí, descartar',
  confirmNo: 'Cancelar',
  session: 'Sesión',
  cached: 'En caché',
  recover: 'Recuperar',
  uploadProgress: 'Progreso de la subida',
  discard: 'Descartar',
  discardAll: 'Descartar todo',
  resume: 'Reanudar',
  actions: 'Acciones',
}
