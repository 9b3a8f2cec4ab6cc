import { createContext, useContext, type ReactNode } from 'react'

export interface OnboardingTourContext {
  running: boolean
  startModule: (module: string) => void
}

const TourContext = createContext<OnboardingTourContext>({ running: false, startModule: () => {} })

/** STAND-IN for the tour's context provider: it hands down the running flag and startModule. */
export function OnboardingTourProvider({ value, children }: { value: OnboardingTourContext; children: ReactNode }) {
  return <TourContext.Provider value={value}>{children}</TourContext.Provider>
}

export function useOnboardingTour(): OnboardingTourContext {
  return useContext(TourContext)
}

/** STAND-IN: no page has a tour of its own, so the sidebar offers none. */
export function findTourModule(_pathname: string): string | null {
  return null
}

/** STAND-IN: no page tour exists yet. */
export function hasModuleTour(_module: string): boolean {
  return false
}

export interface OnboardingTourProps {
  run: boolean
  stepIndex: number
  pathname: string
  moduleRoute: string | null
  conditions: { hasFolders: boolean; hasSharedFolders: boolean }
  onFinish: () => void
  onAdvance: () => void
  onBack: () => void
}

/** STAND-IN for the tour's overlay: it has no steps, so it shows nothing. */
export function OnboardingTour(_props: OnboardingTourProps) {
  return null
}
