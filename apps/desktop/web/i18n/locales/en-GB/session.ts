import type { SectionOverrides } from '../../localeTable'

export const session: SectionOverrides<'session'> = {
  speakerColourOption: 'Speaker colour {{number}}',
  bookmarkColour: 'Bookmark colour',
  speakerColour: 'Speaker colour',
}
