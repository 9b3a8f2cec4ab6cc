import { z } from 'zod'

/** The `type` of an upload on the server. */
export const UploadType = z.enum([
  'qv-desktop-recording',
  'qv-video',
  'qv-document',
  'qv-supplementary',
  'qv-instant-session',
  'qv-mobile-recording',
])
export type UploadType = z.infer<typeof UploadType>

/** Every part but the last is this long: 5 MiB. */
export const multipartPartSize = 5_242_880

/** The upload record the server makes before any byte is sent. */
export const CreatedUpload = z
  .object({
    id: z.string().min(1),
    sessionId: z.string(),
    filename: z.string(),
    mimeType: z.string(),
    sizeBytes: z.number().nullable().optional(),
    status: z.string(),
    createdAt: z.string(),
    updatedAt: z.string(),
    multipartUpload: z.unknown().optional(),
  })
  .transform((upload) => ({
    id: upload.id,
    sessionId: upload.sessionId,
    filename: upload.filename,
    mimeType: upload.mimeType,
    sizeBytes: upload.sizeBytes ?? null,
    status: upload.status,
    createdAt: upload.createdAt,
    updatedAt: upload.updatedAt,
    duration: null,
    multipartUpload: upload.multipartUpload ?? null,
  }))
export type CreatedUpload = z.output<typeof CreatedUpload>

/** One stored part: its number from 1 and the storage's ETag without quotes. */
export interface UploadPart {
  partNumber: number
  eTag: string
}

export const UploadStatusInfo = z
  .object({
    status: z.string(),
    abstract: z.string().nullish(),
    sollwickProjectStatus: z.unknown().optional(),
  })
  .transform((answer) => ({
    status: answer.status,
    abstract: answer.abstract ?? null,
    sollwickProjectStatus: answer.sollwickProjectStatus ?? null,
  }))
export type UploadStatusInfo = z.output<typeof UploadStatusInfo>

/** Parts finished so far, and parts in all. */
export type UploadProgress = (done: number, total: number) => void

export interface RecordingUploadInput {
  localSessionId: string
  title: string
  audioBlob: Blob
  durationMs: number
  onProgress?: UploadProgress
}

export interface FileUploadInput {
  file: File
  /** The new session's title. */
  title: string
  /** The name the upload is stored under. */
  filename: string
  durationMs: number | null
  onProgress?: UploadProgress
}

export interface SupplementaryUploadInput {
  sessionId: string
  file: File
  onProgress?: UploadProgress
}

export interface RecordingUploadResult {
  sessionId: string
  uploadId: string
}
