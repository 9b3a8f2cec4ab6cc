import { FileSaveError } from './saveBlob'

/** The toast for a failed file save: where-to-save advice when the desktop write failed. */
export function saveErrorKey<K extends string>(error: unknown, fallbackKey: K): K | 'session.saveLocationError' {
  return error instanceof FileSaveError ? 'session.saveLocationError' : fallbackKey
}
