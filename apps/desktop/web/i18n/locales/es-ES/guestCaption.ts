import type { SectionTable } from '../../localeTable'

export const guestCaption: SectionTable<'guestCaption'> = {
  liveCaption: 'Subtítulos en tiempo real',
  connecting: 'Conectando…',
  downloadTooltip: 'Descargar la transcripción en PDF o Word',
  chatWithCaptioner: 'Chatea con tu subtitulador',
  textColour: 'Color del texto',
  connectingToSession: 'Conectando con la sesión…',
  brandingLabel: 'Talvane — Subtítulos en tiempo real',
  exitButton: 'Salir',
  exitPresentationTooltip: 'Salir del modo presentación (Esc)',
  viewerCaptioner: '1 subtitulador',
  viewerGuests: '{{count}} invitado',
  viewerGuests_other: '{{count}} invitados',
  viewerViewing: 'viendo',
  connected: 'Conectado',
  download: 'Descargar',
  textSize: 'Tamaño del texto',
  font: 'Fuente',
  boldText: 'Texto en negrita',
  unavailable: 'Esta sesión no está abierta a invitados en este momento.',
}
