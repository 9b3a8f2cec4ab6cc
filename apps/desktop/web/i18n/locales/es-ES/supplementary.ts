import type { SectionTable } from '../../localeTable'

export const supplementary: SectionTable<'supplementary'> = {
  title: 'Materiales complementarios',
  dropZone: 'Arrastra y suelta archivos aquí',
  remaining: 'Queda {{count}} espacio',
  remaining_other: 'Quedan {{count}} espacios',
  limitReached: 'Se ha alcanzado el máximo de 5 archivos complementarios',
  blockedType: 'No se admiten archivos de audio ni multimedia como materiales complementarios',
  uploading: 'Subiendo...',
  uploadingPart: 'Subiendo la parte {{current}} de {{total}}',
  uploaded: "'{{name}}' subido",
  uploadFailed: "Error al subir '{{name}}'",
  deleted: 'Archivo eliminado',
  deleteFailed: 'Error al eliminar el archivo',
  downloadFailed: 'Error al descargar el archivo',
  selectFile: 'Seleccionar archivo complementario',
  chooseFile: 'Elegir archivo',
  files: 'Archivos',
  download: 'Descargar',
  delete: 'Eliminar',
}
