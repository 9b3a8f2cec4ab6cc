import type { SectionOverrides } from '../../localeTable'

export const dashboard: SectionOverrides<'dashboard'> = {
  newFolderSub: 'Organise by module',
  noSharedFoldersDescription: 'Folders shared with you by your instructors will appear here.',
}
