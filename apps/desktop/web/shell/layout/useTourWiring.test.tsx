import { act, renderHook } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { stepsInEffect } from '../../account'
import { useOnboardingStore, useUiPreferencesStore } from '../../core/stores'
import { useTourWiring, type TourWiringInputs } from './useTourWiring'

// The accounts of these tests have no folders.
const noFolders = { hasFolders: false, hasSharedFolders: false }

function wire(pathname: string) {
  const inputs: TourWiringInputs = {
    pathname,
    noteTaker: false,
    recording: false,
    folderDialogOpen: false,
    closeFolderDialog: vi.fn(),
    goDashboard: vi.fn(),
  }
  const hook = renderHook(() => useTourWiring(inputs))
  return { hook, goDashboard: inputs.goDashboard }
}

const tourState = () => {
  const { running, completed, stepIndex, moduleRoute } = useOnboardingStore.getState()
  return { running, completed, stepIndex, moduleRoute }
}
const settingsState = () => {
  const { settingsOpen, settingsTab } = useUiPreferencesStore.getState()
  return { settingsOpen, settingsTab }
}

afterEach(() =>
  act(() => {
    useOnboardingStore.getState().clear()
    useUiPreferencesStore.getState().setSettingsOpen(false)
  }),
)

describe('replaying the tour from the settings', () => {
  it.each([
    ['/upload', true],
    ['/dashboard', false],
  ])('from %s: the settings close, a trip home %s, and the tour runs from its start', (path, home) => {
    act(() => {
      useOnboardingStore.getState().finish()
      useUiPreferencesStore.getState().setSettingsOpen(true, 'support')
    })
    const { hook, goDashboard } = wire(path)
    act(() => hook.result.current.onReplayTour())
    expect(settingsState()).toEqual({ settingsOpen: false, settingsTab: null })
    expect(goDashboard).toHaveBeenCalledTimes(home ? 1 : 0)
    expect(tourState()).toEqual({ running: true, completed: false, stepIndex: 0, moduleRoute: null })
  })
})

describe('a settings step shows its tab', () => {
  it.each([
    [null, 'settings-account', 'support', 'account'],
    [null, 'settings-support', 'account', 'support'],
    [null, 'settings-whats-new', 'account', 'whats-new'],
    [null, 'outro-sign-out', 'shortcuts', 'shortcuts'],
    ['settings', 'settings-module-customisation', 'account', 'customisation'],
    ['settings', 'module-intro', 'shortcuts', 'shortcuts'],
  ])('%s tour at %s, the dialog on %s, shows %s', (moduleRoute, id, openOn, shown) => {
    const index = stepsInEffect(moduleRoute, noFolders).findIndex((step) => step.id === id)
    expect(index).toBeGreaterThanOrEqual(0)
    act(() => {
      const tour = useOnboardingStore.getState()
      if (moduleRoute === null) tour.start()
      else tour.startModule(moduleRoute)
      useOnboardingStore.getState().goTo(index)
      useUiPreferencesStore.getState().setSettingsOpen(true, openOn)
    })
    wire('/dashboard')
    expect(tourState().stepIndex).toBe(index)
    expect(settingsState()).toEqual({ settingsOpen: true, settingsTab: shown })
  })

  it('follows the tour as Next moves it from tab to tab, and leaves a closed dialog closed', () => {
    const steps = stepsInEffect(null, noFolders)
    act(() => {
      useOnboardingStore.getState().start()
      useOnboardingStore.getState().goTo(steps.findIndex((step) => step.id === 'settings-account'))
      useUiPreferencesStore.getState().setSettingsOpen(true, 'account')
    })
    const { hook } = wire('/dashboard')
    act(() => hook.result.current.tourProps.onAdvance())
    expect(settingsState()).toEqual({ settingsOpen: true, settingsTab: 'support' })
    act(() => useUiPreferencesStore.getState().setSettingsOpen(false))
    act(() => hook.result.current.tourProps.onAdvance())
    expect(steps[tourState().stepIndex]?.id).toBe('settings-customisation')
    expect(settingsState()).toEqual({ settingsOpen: false, settingsTab: null })
  })
})
