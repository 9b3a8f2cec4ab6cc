export const uploadAccept = '.mp3,.wav,.m4a,.pdf,.mp4,.webm,.avi'
export const uploadFormatsText = 'MP3, WAV, M4A, PDF, MP4, WEBM, and AVI'
/** Three hours. */
export const maxUploadSeconds = 10_800
export const maxUploadNameLength = 50

const acceptedExtensions = uploadAccept.split(',')

// What each accepted extension holds, for a file the browser gives no type.
const mimeByExtension: Record<string, string> = {
  '.mp3': 'audio/mpeg',
  '.wav': 'audio/wav',
  '.m4a': 'audio/mp4',
  '.pdf': 'application/pdf',
  '.mp4': 'video/mp4',
  '.webm': 'video/webm',
  '.avi': 'video/x-msvideo',
}

/** A dot and the text after the last dot, lower-cased. */
export function dottedExtension(name: string): string {
  const dot = name.lastIndexOf('.')
  return dot === -1 ? '' : name.slice(dot).toLowerCase()
}

export function isAcceptedUpload(name: string): boolean {
  return acceptedExtensions.includes(dottedExtension(name))
}

/** The file as chosen, or, when the browser gave it no type, typed by its extension. */
export function withKnownType(file: File): File {
  if (file.type !== '') return file
  const type = mimeByExtension[dottedExtension(file.name)]
  return type ? new File([file], file.name, { type, lastModified: file.lastModified }) : file
}

/** The name without its last extension, cut to the field's length. */
export function baseNameOf(name: string): string {
  const dot = name.lastIndexOf('.')
  return (dot === -1 ? name : name.slice(0, dot)).slice(0, maxUploadNameLength)
}

/** The trimmed name with the file's own extension, letter case kept; the file's name when emptied. */
export function storedFileName(fieldValue: string, file: File): string {
  const name = fieldValue.trim()
  if (name === '') return file.name
  const dot = file.name.lastIndexOf('.')
  return dot === -1 ? name : `${name}${file.name.slice(dot)}`
}

export function fileKindLabel(mimeType: string): string {
  if (mimeType.startsWith('audio/')) return 'Audio'
  if (mimeType.startsWith('video/')) return 'Video'
  if (mimeType.includes('pdf')) return 'PDF'
  if (mimeType.includes('presentation') || mimeType.includes('powerpoint')) return 'Presentation'
  if (mimeType.includes('document') || mimeType.includes('word')) return 'Document'
  if (mimeType.startsWith('image/')) return 'Image'
  return 'File'
}

const twoDigits = (value: number) => String(value).padStart(2, '0')

/** 1h 02m 03s from an hour on, 1m 02s below. */
export function formatClockDuration(seconds: number): string {
  const hours = Math.floor(seconds / 3600)
  const minutes = Math.floor((seconds % 3600) / 60)
  const rest = Math.floor(seconds % 60)
  if (hours > 0) return `${hours}h ${twoDigits(minutes)}m ${twoDigits(rest)}s`
  return `${minutes}m ${twoDigits(rest)}s`
}

/** The transcription's progress line, the same English in every display language. */
export function transcribingStatus(percent: number): string {
  return `Transcribing...${percent}%`
}
