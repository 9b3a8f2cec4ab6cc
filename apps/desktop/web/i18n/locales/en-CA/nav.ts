import type { SectionOverrides } from '../../localeTable'

export const nav: SectionOverrides<'nav'> = {
  newFolderSub: 'Organise your sessions',
}
