import type { SectionTable } from '../../localeTable'

export const guestCaption: SectionTable<'guestCaption'> = {
  liveCaption: 'Direkteteksting',
  connecting: 'Kobler til…',
  downloadTooltip: 'Last ned transkripsjonen som PDF eller Word',
  chatWithCaptioner: 'Chat med skrivetolken din',
  textColour: 'Tekstfarge',
  connectingToSession: 'Kobler til økten…',
  brandingLabel: 'Talvane — Direkteteksting',
  exitButton: 'Avslutt',
  exitPresentationTooltip: 'Avslutt presentasjonsmodus (Esc)',
  viewerCaptioner: '1 skrivetolk',
  viewerGuests: '{{count}} gjest',
  viewerGuests_other: '{{count}} gjester',
  viewerViewing: 'ser på',
  connected: 'Tilkoblet',
  download: 'Last ned',
  textSize: 'Tekststørrelse',
  font: 'Skrift',
  boldText: 'Fet tekst',
  unavailable: 'Denne økten er ikke åpen for gjester akkurat nå.',
}
