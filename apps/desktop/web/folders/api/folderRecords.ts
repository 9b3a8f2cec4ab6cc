import { z } from 'zod'
import { FolderAccessRole, lenientBooleanField, type Folder, type Session } from '../../core/records'

const fullName = z.object({ fullName: z.string() })

/** One folder as the server sends it. */
export const ServerFolder = z.object({
  id: z.string(),
  title: z.string(),
  createdAt: z.string(),
  updatedAt: z.string(),
  archivedAt: z.string().nullable(),
  deletedAt: z.string().nullable(),
  isShared: lenientBooleanField,
  sharedBy: fullName.nullish(),
  authors: z.array(fullName).optional(),
  sharedWithCount: z.number().optional(),
  myAccessRole: FolderAccessRole.nullish(),
})
export type ServerFolder = z.infer<typeof ServerFolder>

/** A session inside a folder answer: no uploads. */
export const FolderSession = z.object({
  id: z.string(),
  title: z.string(),
  createdAt: z.string(),
  updatedAt: z.string(),
  deletedAt: z.string().nullable(),
  archivedAt: z.string().nullable(),
  originalCreatedAt: z.string(),
  folderId: z.string().nullable(),
  isShared: lenientBooleanField,
})
export type FolderSession = z.infer<typeof FolderSession>

export const ServerFolderDetail = ServerFolder.extend({ sessions: z.array(FolderSession) })
export type ServerFolderDetail = z.infer<typeof ServerFolderDetail>

export type FolderDetail = Folder & { sessions: Session[] }
export type FolderWithCount = Folder & { sessionCount: number }

function bothDates(record: {
  createdAt: string
  updatedAt: string
  deletedAt: string | null
  archivedAt: string | null
}) {
  return {
    localCreatedAt: record.createdAt,
    remoteCreatedAt: record.createdAt,
    localUpdatedAt: record.updatedAt,
    remoteUpdatedAt: record.updatedAt,
    localDeletedAt: record.deletedAt,
    remoteDeletedAt: record.deletedAt,
    localArchivedAt: record.archivedAt,
    remoteArchivedAt: record.archivedAt,
  }
}

export function toFolder(server: ServerFolder): Folder {
  const folder: Folder = {
    localId: server.id,
    remoteId: server.id,
    title: server.title,
    ...bothDates(server),
    remoteIsShared: server.isShared,
    sharedBy: server.sharedBy?.fullName ?? null,
    authors: (server.authors ?? []).map((author) => author.fullName),
    myAccessRole: server.myAccessRole ?? null,
  }
  if (server.sharedWithCount !== undefined) folder.sharedWithCount = server.sharedWithCount
  return folder
}

/** A folder the user has just created or changed is the user's own. */
export function withOwnerRole(folder: Folder): Folder {
  return folder.myAccessRole == null ? { ...folder, myAccessRole: 'owner' } : folder
}

export function toFolderSession(server: FolderSession): Session {
  return {
    localId: server.id,
    remoteId: server.id,
    title: server.title,
    ...bothDates(server),
    remoteIsShared: server.isShared,
    folderId: server.folderId,
    uploads: [],
    originalCreatedAt: server.originalCreatedAt,
  }
}

export function toFolderDetail(server: ServerFolderDetail): FolderDetail {
  return { ...toFolder(server), sessions: server.sessions.map(toFolderSession) }
}
