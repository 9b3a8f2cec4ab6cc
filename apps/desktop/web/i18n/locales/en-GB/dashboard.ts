import type { SectionOverrides } from '../../localeTable'

export const dashboard: SectionOverrides<'dashboard'> = {
  newFolderSub: 'Organise by module',
  sharedFolders: 'Shared folders',
  noSharedFoldersDescription: 'Folders shared with you will appear here.',
}
