import type { Folder } from '../../core/records'

export function isArchivedFolder(folder: Folder): boolean {
  return Boolean(folder.remoteArchivedAt)
}

export function isSharedFolder(folder: Folder): boolean {
  return folder.remoteIsShared && !isArchivedFolder(folder)
}

export function isOwnFolder(folder: Folder): boolean {
  return !folder.remoteIsShared && !isArchivedFolder(folder)
}
