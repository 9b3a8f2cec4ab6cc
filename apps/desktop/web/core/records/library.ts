import { z } from 'zod'
import { dateTime } from './fieldTypes'

export const UploadSummary = z.object({
  id: z.string(),
  sessionId: z.string(),
  filename: z.string(),
  mimeType: z.string(),
  sizeBytes: z.number().nullable(),
  duration: z.number().nullable(),
  status: z.string(),
  createdAt: dateTime,
  updatedAt: dateTime,
  deletedAt: dateTime.nullish(),
})
export type UploadSummary = z.infer<typeof UploadSummary>

const localAndRemoteDates = {
  localCreatedAt: dateTime,
  localUpdatedAt: dateTime,
  localDeletedAt: dateTime.nullable(),
  localArchivedAt: dateTime.nullable(),
  remoteCreatedAt: dateTime.nullable(),
  remoteUpdatedAt: dateTime.nullable(),
  remoteDeletedAt: dateTime.nullable(),
  remoteArchivedAt: dateTime.nullable(),
}

export const Session = z.object({
  localId: z.string(),
  remoteId: z.string().nullable(),
  title: z.string(),
  ...localAndRemoteDates,
  remoteIsShared: z.boolean(),
  folderId: z.string().nullable(),
  uploads: z.array(UploadSummary),
  originalCreatedAt: dateTime,
})
export type Session = z.infer<typeof Session>

export const FolderAccessRole = z.enum(['owner', 'author', 'viewer'])
export type FolderAccessRole = z.infer<typeof FolderAccessRole>

export const Folder = z.object({
  localId: z.string(),
  remoteId: z.string().nullable(),
  title: z.string(),
  ...localAndRemoteDates,
  remoteIsShared: z.boolean(),
  sharedBy: z.string().nullable(),
  authors: z.array(z.string()).optional(),
  sharedWithCount: z.number().optional(),
  myAccessRole: FolderAccessRole.nullish(),
})
export type Folder = z.infer<typeof Folder>

export const BookmarkColour = z.enum(['red', 'orange', 'yellow', 'green', 'blue', 'purple'])
export type BookmarkColour = z.infer<typeof BookmarkColour>

export const Bookmark = z.object({
  id: z.string(),
  timestamp: z.number(),
  wordIndex: z.number().nullable(),
  colour: BookmarkColour,
  updatedAt: dateTime,
})
export type Bookmark = z.infer<typeof Bookmark>

export const QuizItem = z.object({
  question: z.string(),
  answer: z.string(),
})
export type QuizItem = z.infer<typeof QuizItem>
