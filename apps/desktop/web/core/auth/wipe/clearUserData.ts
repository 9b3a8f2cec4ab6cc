import { createLogger } from '../../logger'
import { resetAllStores } from '../../stores'
import { backgroundWipeSteps, runDataGenerationBump } from './wipeHooks'

const log = createLogger('ClearUserData')

export const storageKeyPrefix = 'qv-'
export const themeKey = 'qv-theme'
export const uploadRecoveryKey = 'qv-upload-recovery'
export const uploadRecoveryStep = 'upload recovery'

export interface ClearUserDataOptions {
  /**
   * Keeps the recordings that have not reached the server (their list and their cached
   * data) and the notes' device copies, for a sign-out the user did not choose.
   */
  keepUnsentRecordings?: boolean
}

/** Removes every "qv-" key but the theme (and, when asked, the list of unsent recordings). */
export function sweepPrefixedLocalStorage(keep: readonly string[] = []): void {
  if (typeof localStorage === 'undefined') return
  const keys: string[] = []
  for (let index = 0; index < localStorage.length; index += 1) {
    const key = localStorage.key(index)
    if (key !== null) keys.push(key)
  }
  for (const key of keys) {
    if (key.startsWith(storageKeyPrefix) && key !== themeKey && !keep.includes(key)) localStorage.removeItem(key)
  }
}

function clearStep(label: string, action: () => void): void {
  try {
    action()
  } catch (error) {
    log.warn(`Failed to clear ${label}`, error)
  }
}

/** Wipes what the previous user left in this window; the two background steps run on by themselves. */
export function clearUserData(options: ClearUserDataOptions = {}): void {
  const keepRecordings = options.keepUnsentRecordings === true
  const keptKeys = keepRecordings ? [uploadRecoveryKey] : []
  runDataGenerationBump()
  clearStep('localStorage (initial sweep)', () => sweepPrefixedLocalStorage(keptKeys))
  resetAllStores((name, reset) => {
    if (keepRecordings && name === uploadRecoveryStep) return
    clearStep(name, reset)
  })
  for (const step of backgroundWipeSteps()) {
    if (step.keptForAccount && keepRecordings) continue
    if (step.needsIndexedDb && typeof indexedDB === 'undefined') continue
    clearStep(step.name, () => {
      step.run().catch((error: unknown) => log.warn(step.failure, error))
    })
  }
  clearStep('localStorage (final sweep)', () => sweepPrefixedLocalStorage(keptKeys))
}
