// Steps of the wipe that belong to subsystems which register them when they load,
// so the wipe never keeps its own list of them.

type BackgroundStep = () => Promise<void>

let bumpDataGeneration: (() => void) | null = null
const backgroundSteps = new Map<
  string,
  { run: BackgroundStep; failure: string; needsIndexedDb: boolean; keptForAccount: boolean }
>()

/** The data-generation counter's bump, run before any store is reset. */
export function registerDataGenerationBump(bump: () => void): void {
  bumpDataGeneration = bump
}

export function runDataGenerationBump(): void {
  bumpDataGeneration?.()
}

export const recoveryBlobsStep = 'recovery blobs'
export const popoutWindowsStep = 'pop-out windows'
export const notesCopiesStep = 'notes device copies'

const backgroundOrder = [recoveryBlobsStep, notesCopiesStep, popoutWindowsStep]
// What the account keeps on the device across a sign-out it did not choose, in IndexedDB.
const accountDeviceData = new Set([recoveryBlobsStep, notesCopiesStep])

/**
 * A step the wipe starts without waiting for it: the recovery database ("recovery blobs")
 * and the notes' device copies, both run only when the page has IndexedDB and kept for
 * the account when asked, and the pop-out windows.
 */
export function registerBackgroundWipeStep(name: string, run: BackgroundStep, failure: string): void {
  const deviceData = accountDeviceData.has(name)
  backgroundSteps.set(name, { run, failure, needsIndexedDb: deviceData, keptForAccount: deviceData })
}

export function backgroundWipeSteps() {
  const rank = (name: string) => {
    const index = backgroundOrder.indexOf(name)
    return index === -1 ? backgroundOrder.length : index
  }
  return [...backgroundSteps.entries()].sort(([a], [b]) => rank(a) - rank(b)).map(([name, step]) => ({ name, ...step }))
}
