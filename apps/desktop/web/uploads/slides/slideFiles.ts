// Which files the recording screen's slides panel can show, and how it picks them.
export const officeSlideExtensions = ['.pptx', '.ppt', '.odp', '.docx', '.doc', '.odt'] as const
export const pdfExtensions = ['.pdf'] as const

export const slideFileAccept = [
  ...officeSlideExtensions,
  ...pdfExtensions,
  'application/vnd.openxmlformats-officedocument.presentationml.presentation',
  'application/vnd.ms-powerpoint',
  'application/vnd.oasis.opendocument.presentation',
  'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  'application/msword',
  'application/vnd.oasis.opendocument.text',
  'application/pdf',
].join(',')

/** Above this the panel warns that the server may refuse the file: 45 MiB. */
export const maxSlideFileBytes = 47_185_920

export function hasExtension(fileName: string, extensions: readonly string[]): boolean {
  const name = fileName.toLowerCase()
  return extensions.some((extension) => name.endsWith(extension))
}

export function isOfficeSlideFile(fileName: string): boolean {
  return hasExtension(fileName, officeSlideExtensions)
}

export function isPdfFileName(fileName: string): boolean {
  return hasExtension(fileName, pdfExtensions)
}

export function isSlideFile(fileName: string): boolean {
  return isOfficeSlideFile(fileName) || isPdfFileName(fileName)
}
