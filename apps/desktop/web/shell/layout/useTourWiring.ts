import { useCallback, useEffect, useMemo } from 'react'
import { stepsInEffect, tourCloseFolderDialogEvent, type OnboardingTourProps, type TourConditions } from '../../account'
import { useActiveRecordingStore, useOnboardingStore, useUiPreferencesStore } from '../../core/stores'
import { useOwnFolders, useSharedFolders } from '../../folders'
import { mayOfferTour, stepIsDone, tourAlreadyOffered, tourOfferedKey } from './tourRules'

export const tourOfferDelayMs = 800

export interface TourWiringInputs {
  pathname: string
  noteTaker: boolean
  /** A recording with a live recorder runs. */
  recording: boolean
  folderDialogOpen: boolean
  closeFolderDialog: () => void
  goDashboard: () => void
}

export interface TourWiring {
  tourProps: OnboardingTourProps
  onReplayTour: () => void
}

/** Registers the clean-up while `active` holds, and withdraws it as soon as it no longer does. */
function useCleanupWhile(active: boolean, running: boolean, cleanup: () => void): void {
  useEffect(() => {
    if (!running || !active) return
    return useOnboardingStore.getState().registerCleanup(cleanup)
  }, [active, running, cleanup])
}

/** The layout's side of the onboarding tour: the offer, the advancing, the tabs and the clean-ups. */
export function useTourWiring({
  pathname,
  noteTaker,
  recording,
  folderDialogOpen,
  closeFolderDialog,
  goDashboard,
}: TourWiringInputs): TourWiring {
  const tour = useOnboardingStore()
  const { running, completed, stepIndex, moduleRoute, lastEventName, lastEventId } = tour
  const settingsOpen = useUiPreferencesStore((state) => state.settingsOpen)
  const settingsTab = useUiPreferencesStore((state) => state.settingsTab)
  const recordingActive = useActiveRecordingStore((state) => state.isActive)
  const recordingState = useActiveRecordingStore((state) => state.state)
  const hasFolders = useOwnFolders().folders.length > 0
  const hasSharedFolders = useSharedFolders().folders.length > 0
  const conditions = useMemo<TourConditions>(() => ({ hasFolders, hasSharedFolders }), [hasFolders, hasSharedFolders])
  const steps = useMemo(() => stepsInEffect(moduleRoute, conditions), [moduleRoute, conditions])
  const step = running ? steps[stepIndex] : undefined

  // Offered once on the dashboard, 800 ms after the user arrives and stays.
  useEffect(() => {
    if (!mayOfferTour({ pathname, running, completed, noteTaker, recording })) return
    if (tourAlreadyOffered(globalThis.localStorage)) return
    const timer = setTimeout(() => {
      try {
        localStorage.setItem(tourOfferedKey, '1')
      } catch {
        // Offered all the same.
      }
      useOnboardingStore.getState().autoStart()
    }, tourOfferDelayMs)
    return () => clearTimeout(timer)
  }, [pathname, running, completed, noteTaker, recording])

  // The main tour moves on when the user has done what its step asks.
  useEffect(() => {
    if (!running || moduleRoute !== null) return
    const done = stepIsDone(step, steps[stepIndex + 1], {
      pathname,
      recordingActive,
      recordingState,
      folderDialogOpen,
      settingsOpen,
      lastEventName,
    })
    if (done) useOnboardingStore.getState().advance()
  }, [
    running,
    moduleRoute,
    step,
    steps,
    stepIndex,
    pathname,
    recordingActive,
    recordingState,
    folderDialogOpen,
    settingsOpen,
    lastEventName,
    lastEventId,
  ])

  // A step about a settings tab shows that tab.
  const wantedTab = step?.settingsTab
  useEffect(() => {
    if (!running || !settingsOpen || wantedTab === undefined) return
    if (moduleRoute !== null && moduleRoute !== 'settings') return
    if (wantedTab !== settingsTab) useUiPreferencesStore.getState().setSettingsOpen(true, wantedTab)
  }, [running, settingsOpen, wantedTab, settingsTab, moduleRoute])

  // What the tour opened closes when it ends.
  const closeSettings = useCallback(() => useUiPreferencesStore.getState().setSettingsOpen(false), [])
  useCleanupWhile(folderDialogOpen, running, closeFolderDialog)
  useCleanupWhile(settingsOpen, running, closeSettings)
  useCleanupWhile(recording, running, goDashboard)

  const onAdvance = useCallback(() => {
    const state = useOnboardingStore.getState()
    if (state.moduleRoute === null) {
      const id = steps[state.stepIndex]?.id
      if (id === 'folder-dialog') document.dispatchEvent(new CustomEvent(tourCloseFolderDialogEvent))
      if (id === 'settings-close') closeSettings()
    }
    state.advance()
  }, [steps, closeSettings])

  const onReplayTour = useCallback(() => {
    closeSettings()
    if (pathname !== '/dashboard') goDashboard()
    useOnboardingStore.getState().reset()
  }, [closeSettings, pathname, goDashboard])

  return {
    tourProps: {
      run: running,
      stepIndex,
      pathname,
      moduleRoute,
      conditions,
      onFinish: moduleRoute === null ? tour.finish : tour.stop,
      onAdvance,
      onBack: tour.back,
    },
    onReplayTour,
  }
}
