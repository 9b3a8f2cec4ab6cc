import type { Folder } from '../../core/records'
import { folderPermissions } from '../../sessions'

/** What the signed-in user may do in a folder page; all false while the folder is not loaded. */
export interface FolderPageAccess {
  canRecord: boolean
  isOwner: boolean
  isReadOnly: boolean
  /** The header buttons and dialogs; each needs an instructor. */
  shareFolder: boolean
  manageShare: boolean
  manageCollaborators: boolean
  unshareFolder: boolean
}

export function folderPageAccess(
  folder: Pick<Folder, 'myAccessRole' | 'remoteIsShared'> | null,
  isInstructor: boolean,
): FolderPageAccess {
  const { canRecord, canManage } = folder ? folderPermissions(folder) : { canRecord: false, canManage: false }
  const shared = folder?.remoteIsShared ?? false
  return {
    canRecord,
    isOwner: canManage,
    isReadOnly: !canRecord,
    shareFolder: isInstructor && canManage && !shared,
    manageShare: isInstructor && shared && canRecord,
    manageCollaborators: isInstructor && canManage && shared,
    unshareFolder: isInstructor && canManage && shared,
  }
}
