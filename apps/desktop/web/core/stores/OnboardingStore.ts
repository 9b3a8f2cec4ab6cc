import { createPersistedStore } from './persistence'
import { registerReset } from './resetRegistry'

export interface OnboardingTour {
  completed: boolean
  running: boolean
  stepIndex: number
  moduleRoute: string | null
  lastEventName: string | null
  lastEventId: number
}

export interface OnboardingState extends OnboardingTour {
  start: () => void
  autoStart: () => void
  startModule: (route: string) => void
  advance: () => void
  back: () => void
  goTo: (index: number) => void
  finish: () => void
  stop: () => void
  reset: () => void
  clear: () => void
  signalEvent: (name: string) => void
  registerCleanup: (callback: () => void) => () => void
}

export const onboardingDefaults: OnboardingTour = {
  completed: false,
  running: false,
  stepIndex: 0,
  moduleRoute: null,
  lastEventName: null,
  lastEventId: 0,
}

const idleStep = { stepIndex: 0, moduleRoute: null, lastEventName: null, lastEventId: 0 }

export function createOnboardingStore() {
  // Clean-ups live beside the state: they are neither drawn nor stored.
  const cleanups = new Set<() => void>()

  const runCleanups = () => {
    for (const cleanup of [...cleanups]) {
      try {
        cleanup()
      } catch {
        // A failed clean-up must not keep the tour from closing.
      }
    }
    cleanups.clear()
  }

  return createPersistedStore<OnboardingState>(
    {
      key: 'qv-onboarding',
      dataFields: Object.keys(onboardingDefaults) as (keyof OnboardingTour)[],
      persistedFields: ['completed'],
    },
    (set, get) => {
      const start = (moduleRoute: string | null = null) => set({ ...idleStep, running: true, moduleRoute })
      return {
        ...onboardingDefaults,
        start: () => start(),
        autoStart: () => start(),
        startModule: (route) => start(route),
        advance: () => set({ stepIndex: get().stepIndex + 1 }),
        back: () => set({ stepIndex: Math.max(0, get().stepIndex - 1) }),
        goTo: (index) => set({ stepIndex: Math.max(0, index) }),
        finish: () => {
          runCleanups()
          set({ ...idleStep, running: false, completed: true })
        },
        stop: () => {
          runCleanups()
          set({ ...idleStep, running: false })
        },
        reset: () => {
          runCleanups()
          set({ ...idleStep, running: true, completed: false })
        },
        clear: () => {
          runCleanups()
          set({ ...idleStep, running: false, completed: false })
        },
        signalEvent: (name) => set({ lastEventName: name, lastEventId: get().lastEventId + 1 }),
        registerCleanup: (callback) => {
          cleanups.add(callback)
          return () => {
            cleanups.delete(callback)
          }
        },
      }
    },
  )
}

export const useOnboardingStore = createOnboardingStore()
export const OnboardingStore = useOnboardingStore

registerReset('onboarding', () => useOnboardingStore.getState().clear())
