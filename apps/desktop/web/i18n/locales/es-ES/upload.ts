import type { SectionTable } from '../../localeTable'

export const upload: SectionTable<'upload'> = {
  dropZoneTitle: 'Arrastra y suelta o adjunta tu archivo',
  dropZoneDescription: 'Sube tu grabación de audio para transcribirla, o un documento o archivo multimedia.',
  supportedFormats: 'Formatos de archivo admitidos: {{formats}}',
  unsupportedType: "Tipo de archivo no admitido '{{ext}}'. Formatos admitidos: {{formats}}",
  selectFile: 'Seleccionar el archivo que quieres subir',
  sessionTitle: 'Subir sesión',
  fileNamePlaceholder: 'Escribe un nombre de archivo...',
  sessionTitleLabel: 'Título de la sesión',
  sessionTitlePlaceholder: 'Escribe un título para la sesión...',
  disclaimer: 'Ponle un título a tu sesión. Tu archivo se subirá de forma segura a tu cuenta de Talvane.',
  uploadError: 'Error al subir. Inténtalo de nuevo.',
  hangTight: '¡Un momento!',
  uploading: 'Se está subiendo tu archivo.',
  keepOpen: 'Mantén la aplicación abierta un momento.',
  finalising: 'Finalizando...',
  uploadingPart: 'Subiendo la parte {{current}} de {{total}}',
  transcribing: 'Espera un momento mientras preparamos tu transcripción.',
  transcribeNotify: 'Te avisaremos cuando esté lista.',
  transcribeClose: 'Puedes cerrar la aplicación y volver más tarde.',
  transcriptionFailedStatus: 'Error en la transcripción.',
  transcriptionTakingLongStatus:
    'La transcripción está tardando más de lo previsto - tu archivo aún se está procesando.',
  chooseFile: 'Elegir archivo',
  fileName: 'Nombre del archivo',
  upload: 'Subir',
  goToDashboard: 'Ir al panel',
  fileUnreadable:
    'No se ha podido leer este archivo. Comprueba que es un archivo multimedia completo e inténtalo de nuevo.',
}
