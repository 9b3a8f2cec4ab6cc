import type { SectionOverrides } from '../../localeTable'

export const folder: SectionOverrides<'folder'> = {
  emptyRecordDescription: 'Inicia una grabación para agregar tu primera sesión.',
  share: {
    bulkInviteTemplateError: 'No se pudo descargar la plantilla. Inténtalo de nuevo.',
    bulkInviteTooManyRows:
      'Puedes invitar hasta {{max}} estudiantes a la vez. Divide la lista en archivos más pequeños y cárgalos de uno en uno.',
    bulkInviteErrorLastNameMissing: 'Falta el apellido',
  },
  collaborators: {
    explanation:
      'Los colaboradores pueden gestionar esta carpeta como si fuera suya: agregar y quitar sesiones, decidir con quién se comparte y grabar en ella. No pueden eliminar la carpeta. Solo puedes agregar a personas que ya tengan una cuenta.',
    errorValidation: 'No se pudo agregar a algunos colaboradores. Comprueba que son docentes de tu organización.',
  },
  unshare: {
    warning:
      'La carpeta volverá a ser privada y se quitará a todas las personas con las que se comparte, tanto lectores como colaboradores. Perderán el acceso de inmediato y tendrás que volver a compartir la carpeta y agregar a todos desde cero. Esta acción no se puede deshacer.',
  },
}
