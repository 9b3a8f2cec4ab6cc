import type { Folder } from '../../core/records'

/** When a folder was made: the server's date, or the local one while the server's is missing or empty. */
export function folderCreatedAt(folder: Pick<Folder, 'remoteCreatedAt' | 'localCreatedAt'>): string {
  return folder.remoteCreatedAt || folder.localCreatedAt
}
