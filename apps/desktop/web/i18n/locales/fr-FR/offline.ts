import type { SectionTable } from '../../localeTable'

export const offline: SectionTable<'offline'> = {
  message: 'Vous êtes hors ligne. Certaines fonctionnalités peuvent être indisponibles jusqu’à la reconnexion.',
  reconnected: 'Vous êtes de nouveau en ligne\u00a0!',
}
