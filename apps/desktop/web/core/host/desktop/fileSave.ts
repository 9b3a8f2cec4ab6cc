import { z } from 'zod'
import { invoke } from '../commands'

export interface SaveFilter {
  name: string
  extensions: string[]
}

const chosenPath = z.string().nullable()

/** The native save dialog; the chosen path, or null when the person cancels. */
export async function chooseSavePath(defaultPath: string, filters: SaveFilter[]): Promise<string | null> {
  return chosenPath.parse(await invoke('plugin:dialog|save', { options: { defaultPath, filters } }))
}

/** Writes the bytes to a path the host allows (a chosen save path, or the user's own folders). */
export async function writeFileBytes(path: string, bytes: Uint8Array): Promise<void> {
  await invoke('plugin:fs|write_file', { path, data: toBase64(bytes) })
}

function toBase64(bytes: Uint8Array): string {
  let text = ''
  // In slices, so a large file never overflows the argument list.
  for (let start = 0; start < bytes.length; start += 0x8000) {
    text += String.fromCharCode(...bytes.subarray(start, start + 0x8000))
  }
  return btoa(text)
}
