import type { SectionOverrides } from '../../localeTable'

export const folder: SectionOverrides<'folder'> = {
  collaborators: {
    errorValidation: 'Some collaborators could not be added. Check they are instructors in your organisation.',
  },
  createDescription: 'Organise your sessions into folders for easy access.',
}
