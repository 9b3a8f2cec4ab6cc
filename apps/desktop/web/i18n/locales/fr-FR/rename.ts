import type { SectionTable } from '../../localeTable'

export const rename: SectionTable<'rename'> = {
  title: 'Renommer {{type}}',
  nameLabel: 'Nom',
  nameRequired: 'Le nom est obligatoire.',
  error: 'Impossible de renommer. Veuillez réessayer.',
  description: 'Donnez un nouveau nom à : {{type}}.',
}
