import { z } from 'zod'
import { apiData, apiJson, apiPath } from '../../core/http'
import { isUuid, type Folder, type Session } from '../../core/records'
import { toSession, type ServerSession } from '../../sessions'
import {
  ServerFolder,
  ServerFolderDetail,
  toFolder,
  toFolderDetail,
  withOwnerRole,
  type FolderDetail,
} from './folderRecords'

/** Folder ids are the server's UUIDs; anything else (a hand-typed route, say) never reaches the server. */
export function checkedFolderId(folderId: string): string {
  if (!isUuid(folderId)) throw new RangeError(`Not a folder id: "${folderId}"`)
  return folderId
}

export async function getFolder(folderId: string): Promise<FolderDetail> {
  return toFolderDetail(await apiData(apiPath`/self/folders/${checkedFolderId(folderId)}`, ServerFolderDetail))
}

/**
 * Every session filed in the folder with its uploads, whoever made it: what anyone who may
 * open the folder sees of it. Read by field name, as the session lists are.
 */
export async function listFolderSessions(folderId: string): Promise<Session[]> {
  const path = apiPath`/self/folders/${checkedFolderId(folderId)}/sessions`
  const answer = await apiJson<{ data?: unknown }>(path)
  if (!Array.isArray(answer?.data)) throw new Error(`The answer of ${path} holds no sessions`)
  return (answer.data as ServerSession[]).map(toSession)
}

export async function listFolders(): Promise<Folder[]> {
  return (await apiData('/self/folders/list', z.array(ServerFolder))).map(toFolder)
}

export interface NewFolder {
  title: string
  localFolderId: string
  isShared?: boolean
}

export async function createFolderOnServer({ title, localFolderId, isShared }: NewFolder): Promise<Folder> {
  const body = isShared === undefined ? { title, localFolderId } : { title, localFolderId, isShared }
  return withOwnerRole(toFolder(await apiData('/self/folders', ServerFolder, { method: 'POST', body })))
}

export interface FolderChanges {
  remoteFolderId: string
  title?: string
  isShared?: boolean
}

export async function updateFolder({ remoteFolderId, ...fields }: FolderChanges): Promise<Folder> {
  const path = apiPath`/self/folders/${checkedFolderId(remoteFolderId)}`
  return withOwnerRole(toFolder(await apiData(path, ServerFolder, { method: 'PUT', body: fields })))
}

export function shareFolder(folderId: string): Promise<Folder> {
  return updateFolder({ remoteFolderId: folderId, isShared: true })
}

export function unshareFolder(folderId: string): Promise<Folder> {
  return updateFolder({ remoteFolderId: folderId, isShared: false })
}

export async function archiveFolder(folderId: string): Promise<void> {
  await apiJson(apiPath`/self/folders/${checkedFolderId(folderId)}/archive`, { method: 'PUT', body: {} })
}

export async function unarchiveFolder(folderId: string): Promise<void> {
  await apiJson(apiPath`/self/folders/${checkedFolderId(folderId)}/unarchive`, { method: 'PUT', body: {} })
}
