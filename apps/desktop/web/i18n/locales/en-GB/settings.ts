import type { SectionOverrides } from '../../localeTable'

export const settings: SectionOverrides<'settings'> = {
  customisation: 'Customisation',
  customisationTitle: 'Customisation',
  customisationDescription: 'Personalise how Talvane looks and feels.',
}
