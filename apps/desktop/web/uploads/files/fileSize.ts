const units = [
  { size: 1_073_741_824, suffix: 'GB' },
  { size: 1_048_576, suffix: 'MB' },
  { size: 1_024, suffix: 'KB' },
] as const

/** "0 B", "1023 B", "1.5 KB", "2.0 MB", … in powers of 1,024. */
export function formatFileSize(bytes: number | null | undefined): string {
  if (!bytes) return '0 B'
  for (const unit of units) {
    if (bytes >= unit.size) return `${(bytes / unit.size).toFixed(1)} ${unit.suffix}`
  }
  return `${bytes} B`
}

/** A short label of a file's kind, by what its MIME type contains. */
export function fileTypeBadge(mimeType: string): string {
  const type = mimeType.toLowerCase()
  if (type.includes('pdf')) return 'PDF'
  if (type.includes('sheet') || type.includes('excel')) return 'XLS'
  if (type.includes('presentation') || type.includes('powerpoint')) return 'PPT'
  if (type.includes('word') || type.includes('document')) return 'DOC'
  if (type.includes('image')) return 'IMG'
  if (type.includes('text')) return 'TXT'
  return 'FILE'
}
