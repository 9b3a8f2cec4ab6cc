import { createLogger } from '../logger'
import { isDesktop } from '../platform'
import { lazyModule } from './lazyModule'

const log = createLogger('SaveBlob')
const loadFileSave = lazyModule(() => import('./desktop/fileSave'))

/** The desktop could not write the file where the person chose to save it. */
export class FileSaveError extends Error {
  constructor(path: string, cause: unknown) {
    super(`Failed to write file to ${path}`, { cause })
    this.name = 'FileSaveError'
  }
}

/** The name alone, without folders or characters a file system refuses. */
export function cleanFileName(fileName: string): string {
  const base = fileName.split(/[/\\]/).pop() ?? ''
  const cleaned = base.replace(/[\u0000-\u001f\u007f<>:"|?*]/g, '_').trim()
  return cleaned === '' || cleaned === '.' || cleaned === '..' ? 'download' : cleaned
}

function extensionOf(fileName: string): string {
  const dot = fileName.lastIndexOf('.')
  return dot > 0 ? fileName.slice(dot + 1) : ''
}

function download(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob)
  const link = document.createElement('a')
  link.href = url
  link.download = fileName
  link.rel = 'noopener'
  document.body.append(link)
  link.click()
  link.remove()
  // The download has started from the click; the URL can go once the page is idle again.
  setTimeout(() => URL.revokeObjectURL(url), 0)
}

/**
 * Saves a file the app made: a download in a browser; on the desktop the native save
 * dialog (a cancel is no failure) and a write to the chosen path.
 */
export async function saveBlob(blob: Blob, fileName: string): Promise<void> {
  const name = cleanFileName(fileName)
  if (!isDesktop) {
    download(blob, name)
    return
  }
  await saveWithDialog(blob, name)
}

async function saveWithDialog(blob: Blob, name: string): Promise<void> {
  const { chooseSavePath, writeFileBytes } = await loadFileSave()
  const extension = extensionOf(name)
  const filters = extension === '' ? [] : [{ name: extension.toUpperCase(), extensions: [extension] }]
  const path = await chooseSavePath(name, filters)
  if (path === null) return
  try {
    await writeFileBytes(path, new Uint8Array(await blob.arrayBuffer()))
  } catch (error) {
    throw new FileSaveError(path, error)
  }
  log.info(`Saved file to ${path}`)
}

export const downloadHeadersTimeoutMs = 60_000

/**
 * Saves a stored file from its address: the browser downloads it itself; the desktop
 * fetches it (the wait for its headers bounded) and saves it like any other file.
 */
export async function saveFromUrl(url: string, fileName: string): Promise<void> {
  const name = cleanFileName(fileName)
  if (!isDesktop) {
    const link = document.createElement('a')
    link.href = url
    link.download = name
    link.click()
    return
  }
  const abort = new AbortController()
  const timer = setTimeout(() => abort.abort(), downloadHeadersTimeoutMs)
  let response: Response
  try {
    response = await fetch(url, { signal: abort.signal })
  } finally {
    clearTimeout(timer)
  }
  if (!response.ok) throw new Error(`Download failed: ${response.status} ${response.statusText || '(no status text)'}`)
  await saveWithDialog(await response.blob(), name)
}
