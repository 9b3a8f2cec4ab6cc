import { createContext, useContext, type ReactNode } from 'react'

export interface OnboardingTourContext {
  running: boolean
  startModule: (module: string) => void
}

const TourContext = createContext<OnboardingTourContext>({ running: false, startModule: () => {} })

/** STAND-IN for the tour's context provider, until the onboarding tour lands. */
export function OnboardingTourProviderStandIn({
  value,
  children,
}: {
  value: OnboardingTourContext
  children: ReactNode
}) {
  return <TourContext.Provider value={value}>{children}</TourContext.Provider>
}

export function useOnboardingTourStandIn(): OnboardingTourContext {
  return useContext(TourContext)
}

/** STAND-IN: no page has a tour of its own yet. */
export function findTourModuleStandIn(_pathname: string): string | null {
  return null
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

/** STAND-IN for the tour's overlay: there are no steps to show yet. */
export function OnboardingTourStandIn(_props: OnboardingTourProps) {
  return null
}
