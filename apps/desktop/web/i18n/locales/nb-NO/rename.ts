import type { SectionTable } from '../../localeTable'

export const rename: SectionTable<'rename'> = {
  title: 'Gi nytt navn: {{type}}',
  nameLabel: 'Navn',
  nameRequired: 'Navn må fylles ut.',
  error: 'Kunne ikke gi nytt navn. Prøv igjen.',
  description: 'Gi et nytt navn: {{type}}.',
}
