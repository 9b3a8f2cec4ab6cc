import { apiData, apiJson, apiPath } from '../../core/http'
import { FolderAccessList, FolderGrantResponse } from '../../core/records'
import { checkedFolderId } from './foldersApi'

export type GrantRole = 'viewer' | 'author'

export async function grantFolderAccess(
  folderId: string,
  grants: { userId: string }[],
  role: GrantRole = 'viewer',
): Promise<FolderGrantResponse> {
  const body = { grants: grants.map(({ userId }) => ({ userId })), role }
  return apiData(apiPath`/self/folders/${checkedFolderId(folderId)}/access`, FolderGrantResponse, {
    method: 'POST',
    body,
  })
}

export async function revokeFolderAccess(folderId: string, userId: string): Promise<void> {
  await apiJson(apiPath`/self/folders/${checkedFolderId(folderId)}/access/${userId}`, { method: 'DELETE' })
}

export async function loadFolderAccess(folderId: string, role: GrantRole = 'viewer'): Promise<FolderAccessList> {
  const path = apiPath`/self/folders/${checkedFolderId(folderId)}/access` + (role === 'author' ? '?role=author' : '')
  return apiData(path, FolderAccessList)
}
