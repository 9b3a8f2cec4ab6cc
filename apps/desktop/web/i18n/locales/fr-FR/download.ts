import type { SectionTable } from '../../localeTable'

export const download: SectionTable<'download'> = {
  title: 'Talvane',
  subtitle: 'Passez à l’application de bureau',
  button: 'Télécharger',
  dismiss: 'Fermer l’invitation à télécharger l’application de bureau',
}
