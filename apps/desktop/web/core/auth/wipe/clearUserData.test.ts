import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { setLogThreshold } from '../../logger'
import { registerReset, registeredStoreNames, useUiPreferencesStore } from '../../stores'
import { clearUserData } from './clearUserData'
import { registerBackgroundWipeStep, registerDataGenerationBump } from './wipeHooks'

let warnings: unknown[][]

beforeEach(() => {
  localStorage.clear()
  warnings = []
  setLogThreshold('warn')
  vi.spyOn(console, 'warn').mockImplementation((...args: unknown[]) => void warnings.push(args.slice(2)))
})

afterEach(() => {
  vi.restoreAllMocks()
  setLogThreshold('silent')
})

describe('clearUserData', () => {
  it('leaves the theme and other programs’ keys, and no other "qv-" key', () => {
    localStorage.setItem('qv-theme', 'dark')
    localStorage.setItem('qv-ui', '{"state":{},"version":0}')
    localStorage.setItem('qv-search-history', 'x')
    localStorage.setItem('qv-upload-recovery', 'x')
    localStorage.setItem('other-app', 'kept')
    localStorage.setItem('QV-shouting', 'kept')
    useUiPreferencesStore.getState().setSidebarWidth(400)
    clearUserData()
    const keys = Object.keys(localStorage).sort()
    expect(keys).toEqual(['QV-shouting', 'other-app', 'qv-theme'])
    expect(useUiPreferencesStore.getState().sidebarWidth).toBe(320)
  })

  it('resets every registered store in the wipe order, bumping the data generation first', () => {
    const order: string[] = []
    registerDataGenerationBump(() => order.push('generation'))
    const names = registeredStoreNames()
    for (const name of names) registerReset(name, () => order.push(name))
    try {
      clearUserData()
    } finally {
      registerDataGenerationBump(() => {})
    }
    expect(order).toEqual(['generation', ...names])
    expect(names.slice(0, 3)).toEqual(['navigation history', 'dashboard search', 'popped-out panels'])
  })

  it('logs a failing step with its label and goes on', async () => {
    const { registerReset: register } = await import('../../stores')
    const after: string[] = []
    register('dashboard search', () => {
      throw new Error('broken')
    })
    register('zz-late store', () => after.push('ran'))
    clearUserData()
    expect(warnings.map((line) => line[0])).toContain('Failed to clear dashboard search')
    expect(after).toEqual(['ran'])
  })

  it('starts the background steps without waiting, and reports their failures later', async () => {
    let finish: () => void = () => {}
    registerBackgroundWipeStep(
      'pop-out windows',
      () => new Promise<void>((resolve) => (finish = resolve)),
      'Failed to close pop-out windows',
    )
    registerBackgroundWipeStep(
      'recovery blobs',
      () => Promise.reject(new Error('quota')),
      'Failed to clear recovery blobs from IndexedDB',
    )
    // jsdom has no IndexedDB: the recovery step is skipped there.
    vi.stubGlobal('indexedDB', {})
    clearUserData()
    await Promise.resolve()
    await Promise.resolve()
    expect(warnings.map((line) => line[0])).toContain('Failed to clear recovery blobs from IndexedDB')
    finish()
    vi.unstubAllGlobals()
  })

  it('keeps the unsent recordings when asked', () => {
    const cleared = vi.fn(() => Promise.resolve())
    registerBackgroundWipeStep('recovery blobs', cleared, 'Failed to clear recovery blobs from IndexedDB')
    vi.stubGlobal('indexedDB', {})
    localStorage.setItem('qv-upload-recovery', 'kept')
    clearUserData({ keepUnsentRecordings: true })
    expect(localStorage.getItem('qv-upload-recovery')).toBe('kept')
    expect(cleared).not.toHaveBeenCalled()
    clearUserData()
    expect(cleared).toHaveBeenCalledTimes(1)
    vi.unstubAllGlobals()
  })
})
