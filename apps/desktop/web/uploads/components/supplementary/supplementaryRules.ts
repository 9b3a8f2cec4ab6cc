import type { UploadSummary } from '../../../core/records'

export const maxSupplementaryFiles = 5
/** A session's recording is audio or video; its supplementary files are neither. */
export const blockedSupplementaryPrefixes = ['audio/', 'video/'] as const

export function isBlockedSupplementaryType(mimeType: string): boolean {
  return blockedSupplementaryPrefixes.some((prefix) => mimeType.startsWith(prefix))
}

export function supplementaryFilesOf(uploads: readonly UploadSummary[]): UploadSummary[] {
  return uploads.filter((upload) => !isBlockedSupplementaryType(upload.mimeType))
}
