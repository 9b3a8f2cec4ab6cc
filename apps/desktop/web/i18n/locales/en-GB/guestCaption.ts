import type { SectionOverrides } from '../../localeTable'

export const guestCaption: SectionOverrides<'guestCaption'> = {
  textColour: 'Text colour',
}
