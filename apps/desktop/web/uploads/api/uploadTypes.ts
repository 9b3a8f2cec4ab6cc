import type { UploadType } from './uploadRecords'

/** The upload type a file is filed under, by the MIME type the browser reports. */
export function uploadTypeForMime(mimeType: string): UploadType {
  if (mimeType.startsWith('audio/')) return 'qv-desktop-recording'
  if (mimeType.startsWith('video/')) return 'qv-video'
  if (mimeType === 'application/pdf') return 'qv-document'
  return 'qv-supplementary'
}

/** The text after the last dot, lower-cased; a name without a dot is its own extension. */
export function fileExtensionOf(name: string): string {
  const dot = name.lastIndexOf('.')
  return (dot === -1 ? name : name.slice(dot + 1)).toLowerCase()
}

export function isMediaMime(mimeType: string): boolean {
  return mimeType.startsWith('audio/') || mimeType.startsWith('video/')
}
