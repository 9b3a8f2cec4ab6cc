import type { SectionOverrides } from '../../localeTable'

export const recording: SectionOverrides<'recording'> = {
  captionsEmptyDescription:
    'Inicia el subtitulado en vivo para ver aquí la transcripción de lo que se dice mientras grabas.',
  captionsEmptyTitle: 'Todavía no hay subtítulos en vivo',
  captionsLive: 'En vivo',
  captionsNeedsRecording: 'Empieza a grabar primero y luego inicia el subtitulado en vivo.',
  captionsStarting: 'Iniciando el subtitulado en vivo...',
  hideCaptions: 'Ocultar subtítulos en vivo',
  showCaptions: 'Mostrar subtítulos en vivo',
  startCaptioning: 'Iniciar subtitulado en vivo',
  stopCaptioning: 'Detener subtitulado en vivo',
  pressSpaceToStart: 'Presiona Espacio para iniciar',
}
