import type { Session } from '../../core/records'
import type { FolderDetail } from '../api/folderRecords'

export interface MergedFolder {
  folder: FolderDetail
  missingSessionIds: string[]
}

/** The folder's sessions with the uploads the folder's session list gives them; those not listed get none. */
export function mergeFolderUploads(folder: FolderDetail, listed: readonly Session[]): MergedFolder {
  const uploads = new Map(listed.map((session) => [session.localId, session.uploads]))
  const missingSessionIds: string[] = []
  const sessions = folder.sessions.map((session) => {
    const found = uploads.get(session.localId)
    if (found === undefined) missingSessionIds.push(session.localId)
    return { ...session, uploads: found ?? [] }
  })
  return { folder: { ...folder, sessions }, missingSessionIds }
}
