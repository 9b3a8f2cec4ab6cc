import { createLogger } from '../logger'

type Reset = () => void
type RunStep = (name: string, reset: Reset) => void

const logger = createLogger('StoreReset')

// The order in which the sign-out wipe resets the stores; stores not named here follow.
const wipeOrder = [
  'sessions',
  'folders',
  'instructor',
  'navigation history',
  'dashboard search',
  'popped-out panels',
  'active recording',
  'transcript cache',
  'waveform cache',
  'speaker customisations',
  'search history',
  'upload recovery',
  'onboarding',
  'UI preferences',
  'reading voice',
  'session prefetch cache',
]

const resets = new Map<string, Reset>()

// A store registers once, when it is built; a later registration under the same name replaces it.
export function registerReset(name: string, reset: Reset): void {
  resets.set(name, reset)
}

export function registeredStoreNames(): string[] {
  return orderedEntries().map(([name]) => name)
}

function orderedEntries(): [string, Reset][] {
  const rank = (name: string) => {
    const index = wipeOrder.indexOf(name)
    return index === -1 ? wipeOrder.length : index
  }
  return [...resets.entries()].sort(([a], [b]) => rank(a) - rank(b))
}

function runAndContinue(name: string, reset: Reset): void {
  try {
    reset()
  } catch (error) {
    logger.warn(`Failed to clear ${name}`, error)
  }
}

// One failing store must not stop the others being wiped.
export function resetAllStores(runStep: RunStep = runAndContinue): void {
  for (const [name, reset] of orderedEntries()) runStep(name, reset)
}
