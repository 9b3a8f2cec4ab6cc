import { saveAs } from 'file-saver'
import { createLogger } from '../logger'
import { isDesktop } from '../platform'
import { lazyModule } from './lazyModule'

const log = createLogger('saveFile')
const loadFileSave = lazyModule(() => import('./desktop/fileSave'))

/** How long a download may take to send its headers. */
export const downloadTimeoutMs = 60_000
/** Base names a Windows file system refuses, in any letter case. */
const reservedBaseName = /^(con|prn|aux|nul|com[1-9]|lpt[1-9])$/i
const fallbackBaseName = 'download'
/** The longest name most file systems take, in UTF-8 bytes. */
export const maxFileNameBytes = 255

/** The desktop could not write the file where the person chose to save it. */
export class FileSaveError extends Error {
  constructor(path: string, cause: unknown) {
    super(`Failed to write file to ${path}`, { cause })
    this.name = 'FileSaveError'
  }
}

// Control characters (C0, DEL and C1) would end up inside a file name.
// eslint-disable-next-line no-control-regex
const controlCharacters = /[\u0000-\u001f\u007f-\u009f]/g
const refusedCharacters = /[/\\:*?"<>|]/g

/** The longest start of `text` that fits in `bytes` UTF-8 bytes, cut between characters. */
function fitBytes(text: string, bytes: number): string {
  const encoder = new TextEncoder()
  let out = ''
  let used = 0
  for (const character of text) {
    const size = encoder.encode(character).length
    if (used + size > bytes) break
    out += character
    used += size
  }
  return out
}

/** A name the desktop's file systems take: no folders, no refused or control characters, at most 255 bytes. */
export function sanitizeFileName(name: string): string {
  const replaced = name.replace(controlCharacters, '').replace(refusedCharacters, '-').trim()
  const dot = replaced.lastIndexOf('.')
  const extension = dot === -1 ? '' : replaced.slice(dot)
  let base = dot === -1 ? replaced : replaced.slice(0, dot)
  base = base.replace(/[. ]+$/, '').trim()
  if (reservedBaseName.test(base)) base = `_${base}`
  if (base === '') base = fallbackBaseName
  const encoder = new TextEncoder()
  const extensionBytes = encoder.encode(extension).length
  if (encoder.encode(base).length + extensionBytes <= maxFileNameBytes) return base + extension
  // Too long: the base gives way; an extension that alone is too long is cut with it.
  if (extensionBytes >= maxFileNameBytes - 1) return fitBytes(base + extension, maxFileNameBytes)
  return fitBytes(base, maxFileNameBytes - extensionBytes) + extension
}

function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.')
  return dot === -1 ? '' : name.slice(dot + 1)
}

/** The desktop path: the native save dialog (a cancel is no failure), then the scoped write. */
export async function saveBlobWithDialog(blob: Blob, fileName: string): Promise<void> {
  const { chooseSavePath, writeFileBytes } = await loadFileSave()
  const name = sanitizeFileName(fileName)
  const extension = extensionOf(name)
  const filters = extension === '' ? [] : [{ name: extension.toUpperCase(), extensions: [extension] }]
  const path = await chooseSavePath(name, filters)
  if (path === null) return
  const bytes = new Uint8Array(await blob.arrayBuffer())
  try {
    await writeFileBytes(path, bytes)
  } catch (error) {
    throw new FileSaveError(path, error)
  }
  log.info(`Saved file to ${path}`)
}

/** Saves a file the app made: a download in a browser, the native dialog on the desktop. */
export async function saveBlob(blob: Blob, fileName: string): Promise<void> {
  if (!isDesktop) {
    saveAs(blob, fileName)
    return
  }
  await saveBlobWithDialog(blob, fileName)
}

/** Fetches a file's address (no bearer token), with a time limit until its headers arrive. */
async function fetchFile(url: string): Promise<Blob> {
  const controller = new AbortController()
  const timer = setTimeout(() => controller.abort(), downloadTimeoutMs)
  let response: Response
  try {
    response = await fetch(url, { signal: controller.signal })
  } finally {
    clearTimeout(timer)
  }
  if (!response.ok) {
    throw new Error(`Download failed: ${response.status} ${response.statusText || '(no status text)'}`)
  }
  return response.blob()
}

/**
 * Downloads a file's address and saves it under the name. In a browser the file is fetched
 * and saved as a blob, so the app never navigates away.
 */
export async function saveFromUrl(url: string, fileName: string): Promise<void> {
  const blob = await fetchFile(url)
  if (!isDesktop) {
    saveAs(blob, fileName)
    return
  }
  await saveBlobWithDialog(blob, fileName)
}
