import type { Folder } from '../../core/records'

export interface FolderPermissions {
  canRecord: boolean
  canManage: boolean
}

/** Owners manage and record; authors record; viewers and folders without a role do neither. */
export function folderPermissions(folder: Pick<Folder, 'myAccessRole'>): FolderPermissions {
  const role = folder.myAccessRole
  return { canRecord: role === 'owner' || role === 'author', canManage: role === 'owner' }
}

/** A shared folder's owners in a row: its authors, else who shared it, else the current user. */
export function rowOwnerNames(folder: Pick<Folder, 'authors' | 'sharedBy'>, currentUserName?: string): string[] {
  if (folder.authors && folder.authors.length > 0) return folder.authors
  if (folder.sharedBy) return [folder.sharedBy]
  return currentUserName ? [currentUserName] : []
}

/** A card shows owners only for a folder someone shared: its authors, else who shared it. */
export function cardOwnerNames(folder: Pick<Folder, 'authors' | 'sharedBy'>): string[] {
  if (!folder.sharedBy) return []
  return folder.authors && folder.authors.length > 0 ? folder.authors : [folder.sharedBy]
}
