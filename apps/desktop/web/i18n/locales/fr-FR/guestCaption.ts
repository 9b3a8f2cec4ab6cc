import type { SectionTable } from '../../localeTable'

export const guestCaption: SectionTable<'guestCaption'> = {
  liveCaption: 'Sous-titres en direct',
  connecting: 'Connexion…',
  downloadTooltip: 'Télécharger la transcription en PDF ou Word',
  chatWithCaptioner: 'Discuter avec votre sous-titreur',
  textColour: 'Couleur du texte',
  connectingToSession: 'Connexion à la session…',
  brandingLabel: 'Talvane — Sous-titres en direct',
  exitButton: 'Quitter',
  exitPresentationTooltip: 'Quitter le mode présentation (Échap)',
  viewerCaptioner: '1 sous-titreur',
  viewerGuests: '{{count}} invité',
  viewerGuests_other: '{{count}} invités',
  viewerViewing: 'en ligne',
  connected: 'Connecté',
  download: 'Télécharger',
  textSize: 'Taille du texte',
  font: 'Police',
  boldText: 'Texte en gras',
  unavailable: 'Cette session n’est pas ouverte aux invités pour le moment.',
}
