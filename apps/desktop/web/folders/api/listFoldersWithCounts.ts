import { createLogger } from '../../core/logger'
import { getFolder, listFolders } from './foldersApi'
import type { FolderWithCount } from './folderRecords'
import { isSessionCurrent } from './isSessionCurrent'

const log = createLogger('Folders')

/** Every folder with its number of sessions; a folder whose detail fails counts 0. */
export async function listFoldersWithCounts(): Promise<FolderWithCount[]> {
  const folders = await listFolders()
  return Promise.all(
    folders.map(async (folder): Promise<FolderWithCount> => {
      try {
        const detail = await getFolder(folder.localId)
        // A shared folder counts only what its viewers can still see.
        const sessions = folder.remoteIsShared ? detail.sessions.filter(isSessionCurrent) : detail.sessions
        return {
          ...folder,
          sessionCount: sessions.length,
          myAccessRole: detail.myAccessRole ?? folder.myAccessRole ?? null,
        }
      } catch (error) {
        log.warn('Failed to fetch session count for folder', error)
        return { ...folder, sessionCount: 0 }
      }
    }),
  )
}
