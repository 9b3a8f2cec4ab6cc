import type { UploadSummary } from '../../core/records'

type Upload = Pick<UploadSummary, 'mimeType' | 'duration'>

export type SessionMediaKind = 'video' | 'audio' | 'pdf'

export const maxSupplementaryFiles = 5

const isMedia = (upload: Upload) => upload.mimeType.startsWith('audio/') || upload.mimeType.startsWith('video/')

/** Video over audio over PDF; audio for a session without uploads. */
export function sessionMediaKind(uploads: readonly Upload[]): SessionMediaKind {
  if (uploads.some((upload) => upload.mimeType.startsWith('video/'))) return 'video'
  if (uploads.some((upload) => upload.mimeType.startsWith('audio/'))) return 'audio'
  if (uploads.some((upload) => upload.mimeType === 'application/pdf')) return 'pdf'
  return 'audio'
}

/** The first upload's duration in milliseconds, or null. */
export function sessionDuration(uploads: readonly Upload[]): number | null {
  return uploads[0]?.duration ?? null
}

/** Uploads that are neither audio nor video count as supplementary files. */
export function supplementaryCount(uploads: readonly Upload[]): number {
  return uploads.filter((upload) => !isMedia(upload)).length
}

export function hasMedia(uploads: readonly Upload[]): boolean {
  return uploads.some(isMedia)
}
