import { createLogger } from '../../core/logger'

const log = createLogger('RecordingView')

export const toolbarDockedKey = 'qv-recording-toolbar-docked'

/** True exactly when "true" is stored; unreadable storage counts as floating. */
export function readToolbarDocked(): boolean {
  try {
    return localStorage.getItem(toolbarDockedKey) === 'true'
  } catch {
    return false
  }
}

export function writeToolbarDocked(docked: boolean): void {
  try {
    localStorage.setItem(toolbarDockedKey, docked ? 'true' : 'false')
  } catch (error) {
    log.warn('Failed to save toolbar dock preference', error)
  }
}
