import type { SectionOverrides } from '../../localeTable'

export const editor: SectionOverrides<'editor'> = {
  textColour: 'Text colour',
  removeColour: 'Remove colour',
}
