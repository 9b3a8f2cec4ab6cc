import { act, renderHook } from '@testing-library/react'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import type { User } from '../../records'
import { sampleUser } from '../../records/testRecords'
import { useUiPreferencesStore, useUploadRecoveryStore } from '../../stores'
import { noteKeptRecordings } from '../wipe/keptRecordings'
import { useAuthStore } from './AuthStore'
import { useClearOnUserChange } from './useClearOnUserChange'

const ada = sampleUser as User
const grace = { ...sampleUser, id: 'user-2', email: 'grace@example.com' } as User
const pending = {
  recoveryId: 'rec-1',
  type: 'recording' as const,
  title: 'Lecture',
  filename: 'lecture.webm',
  mimeType: 'audio/webm',
  blobSizeBytes: 10,
  createdAt: Date.now(),
}

function setUser(user: User | null) {
  act(() => useAuthStore.setState({ user, isAuthenticated: user !== null, accessToken: user ? 'token' : null }))
}

beforeEach(() => {
  localStorage.clear()
  useAuthStore.setState({ user: null, accessToken: null, isAuthenticated: false, isInitialising: true })
  useUiPreferencesStore.getState().reset()
  useUploadRecoveryStore.getState().clearAllPendingSessions()
  noteKeptRecordings(null)
})

const language = () => useUiPreferencesStore.getState().displayLanguage

describe('useClearOnUserChange', () => {
  it('does nothing while starting, nor for the first user seen', () => {
    useUiPreferencesStore.getState().setDisplayLanguage('nb-NO')
    renderHook(() => useClearOnUserChange())
    setUser(ada)
    act(() => useAuthStore.setState({ isInitialising: false }))
    expect(language()).toBe('nb-NO')
  })

  it('a sign-in after a sign-out starts from default preferences', () => {
    act(() => useAuthStore.setState({ isInitialising: false }))
    renderHook(() => useClearOnUserChange())
    setUser(ada)
    useUiPreferencesStore.getState().setDisplayLanguage('fr-FR')
    setUser(null)
    useUiPreferencesStore.getState().setDisplayLanguage('es-ES')
    setUser(grace)
    expect(language()).toBe('en-US')
  })

  it.each([
    ['the user whose session expired', ada, 1],
    ['somebody else', grace, 0],
  ])('after a forced sign-out, a sign-in by %s finds %i kept recordings', (_, next, kept) => {
    act(() => useAuthStore.setState({ isInitialising: false }))
    renderHook(() => useClearOnUserChange())
    setUser(ada)
    useUploadRecoveryStore.getState().addPendingSession(pending)
    act(() => useAuthStore.getState().forceLogout())
    setUser(next)
    expect(useUploadRecoveryStore.getState().pendingSessions).toHaveLength(kept)
  })

  it.each([
    ['the user whose session expired', ada, 1],
    ['somebody else', grace, 0],
  ])('after a forced sign-out and a reload, a sign-in by %s finds %i kept recordings', async (_, next, kept) => {
    act(() => useAuthStore.setState({ isInitialising: false }))
    renderHook(() => useClearOnUserChange())
    setUser(ada)
    useUploadRecoveryStore.getState().addPendingSession(pending)
    act(() => useAuthStore.getState().forceLogout())

    // The page loads afresh: only what local storage holds is left.
    vi.resetModules()
    const stores = await import('../../stores')
    const auth = await import('./AuthStore')
    const { useClearOnUserChange: clearOnUserChange } = await import('./useClearOnUserChange')
    act(() => auth.useAuthStore.setState({ isInitialising: false }))
    renderHook(() => clearOnUserChange())
    expect(stores.useUploadRecoveryStore.getState().pendingSessions).toHaveLength(1)
    act(() => auth.useAuthStore.setState({ user: next, isAuthenticated: true, accessToken: 'token' }))
    expect(stores.useUploadRecoveryStore.getState().pendingSessions).toHaveLength(kept)
    expect(stores.useUploadRecoveryStore.getState().keptForUserId).toBe(next.id)
  })

  it.each([
    ['the same user', ada, 1],
    ['somebody else', grace, 0],
  ])(
    'after the window closed mid-recording and a restart, a sign-in by %s finds %i kept recordings',
    async (_, next, kept) => {
      act(() => useAuthStore.setState({ isInitialising: false }))
      renderHook(() => useClearOnUserChange())
      setUser(ada)
      useUploadRecoveryStore.getState().addPendingSession(pending)

      // The window closed with nobody signing out; the next start finds nobody signed in.
      vi.resetModules()
      const stores = await import('../../stores')
      const auth = await import('./AuthStore')
      const { useClearOnUserChange: clearOnUserChange } = await import('./useClearOnUserChange')
      act(() => auth.useAuthStore.setState({ isInitialising: false }))
      renderHook(() => clearOnUserChange())
      act(() => auth.useAuthStore.setState({ user: next, isAuthenticated: true, accessToken: 'token' }))
      expect(stores.useUploadRecoveryStore.getState().pendingSessions).toHaveLength(kept)
      expect(stores.useUploadRecoveryStore.getState().keptForUserId).toBe(next.id)
    },
  )
})
