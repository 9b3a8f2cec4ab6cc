import type { Session, UploadSummary } from '../../core/records'

/** A session as the list answers carry it; read field by field, without a check. */
export interface ServerSession {
  id: string
  title: string
  createdAt: string
  updatedAt: string
  deletedAt: string | null
  archivedAt: string | null
  isShared?: boolean | null
  folderId: string | null
  uploads?: ServerUpload[]
  originalCreatedAt: string
}

export interface ServerUpload {
  id: string
  sessionId: string
  filename: string
  mimeType: string
  sizeBytes: number | null
  duration?: number | null
  status: string
  createdAt: string
  updatedAt: string
  deletedAt?: string | null
}

/** The entries that are not deleted (no deletedAt, null or ""), in their order. */
export function withoutDeleted<T extends { deletedAt?: string | null }>(entries: readonly T[]): T[] {
  return entries.filter((entry) => entry.deletedAt === undefined || entry.deletedAt === null || entry.deletedAt === '')
}

export function toUploadSummary(upload: ServerUpload): UploadSummary {
  return {
    id: upload.id,
    sessionId: upload.sessionId,
    filename: upload.filename,
    mimeType: upload.mimeType,
    sizeBytes: upload.sizeBytes,
    duration: upload.duration ?? null,
    status: upload.status,
    createdAt: upload.createdAt,
    updatedAt: upload.updatedAt,
  }
}

export function toSession(session: ServerSession): Session {
  return {
    localId: session.id,
    remoteId: session.id,
    title: session.title,
    localCreatedAt: session.createdAt,
    remoteCreatedAt: session.createdAt,
    localUpdatedAt: session.updatedAt,
    remoteUpdatedAt: session.updatedAt,
    localDeletedAt: session.deletedAt,
    remoteDeletedAt: session.deletedAt,
    localArchivedAt: session.archivedAt,
    remoteArchivedAt: session.archivedAt,
    remoteIsShared: session.isShared ?? false,
    folderId: session.folderId,
    uploads: withoutDeleted(session.uploads ?? []).map(toUploadSummary),
    originalCreatedAt: session.originalCreatedAt,
  }
}
