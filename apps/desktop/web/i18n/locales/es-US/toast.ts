import type { SectionOverrides } from '../../localeTable'

export const toast: SectionOverrides<'toast'> = {
  recordingFolderFileFailed: 'Grabación guardada, pero no se pudo agregar a la carpeta.',
  sessionExpired: 'Tu sesión ha expirado. Inicia sesión de nuevo.',
  liveCaptioningFailed: 'No se pudo iniciar el subtitulado en vivo',
  liveCaptioningStopped: 'El subtitulado en vivo se detuvo',
}
