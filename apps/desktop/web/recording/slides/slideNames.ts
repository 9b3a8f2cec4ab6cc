// How the naming dialog splits, shows and renames a chosen slide file.

export interface FileNameParts {
  stem: string
  /** From the last dot on, dot included; empty when there is none past the first character. */
  extension: string
}

export function splitFileName(name: string): FileNameParts {
  const dot = name.lastIndexOf('.')
  if (dot <= 0) return { stem: name, extension: '' }
  return { stem: name.slice(0, dot), extension: name.slice(dot) }
}

export function formatMegabytes(bytes: number): string {
  return `${(bytes / 1_048_576).toFixed(1)} MB`
}

/** The chosen file under the name typed in the dialog; the file itself when the name is unchanged. */
export function renamedSlideFile(file: File, typedStem: string): File {
  const { extension } = splitFileName(file.name)
  const name = `${typedStem.trim() || 'document'}${extension}`
  if (name === file.name) return file
  return new File([file], name, { type: file.type, lastModified: file.lastModified })
}
