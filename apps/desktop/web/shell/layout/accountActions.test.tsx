import { renderHook } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useAuthStore } from '../../core/auth/store/AuthStore'
import { loadTokens, saveTokens } from '../../core/auth/tokens'
import { ApiError, onAuthFailure, setApiBaseUrl } from '../../core/http'
import { createFakeApiServer, fakeApiBaseUrl, type FakeApiServer } from '../../core/http/testing/fakeApiServer'
import type { User } from '../../core/records'
import { sampleUser } from '../../core/records/testRecords'
import { useUiPreferencesStore } from '../../core/stores'
import { changePasswordForSettings, updateLocationForSettings } from './accountActions'
import { useSettingsDialogProps } from './useSettingsDialogProps'

// The local server's answers to the account calls, over the fake's token checks.
function withAccountRoutes(server: FakeApiServer): typeof fetch {
  return async (input, init) => {
    const url = new URL(String(input))
    const signedIn = /^Bearer access-token-/.test(new Headers(init?.headers).get('Authorization') ?? '')
    const reply = (status: number, body: unknown) =>
      new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } })
    if (signedIn && url.pathname === '/self/password') {
      const { currentPassword } = JSON.parse(String(init?.body)) as { currentPassword: string }
      return currentPassword === 'right'
        ? reply(200, { status: 'success', data: null })
        : reply(403, { status: 'error', message: 'Your current password is incorrect.', code: 'wrong-password' })
    }
    if (signedIn && url.pathname === '/self') {
      const { location } = JSON.parse(String(init?.body)) as { location: string }
      return location === 'GB' || location === 'FR'
        ? reply(200, { status: 'success', data: {} })
        : reply(400, { status: 'error', message: 'Choose one of the listed countries.' })
    }
    return server.fetch(input, init)
  }
}

let server: FakeApiServer
let authFailures: number
let stopListening: () => void

beforeEach(async () => {
  localStorage.clear()
  server = createFakeApiServer()
  vi.stubGlobal('fetch', withAccountRoutes(server))
  setApiBaseUrl(fakeApiBaseUrl)
  await saveTokens(server.signIn(), true)
  useAuthStore.setState({ user: sampleUser as User, accessToken: 'x', isAuthenticated: true, isInitialising: false })
  authFailures = 0
  stopListening = onAuthFailure(() => void (authFailures += 1))
})

afterEach(() => {
  stopListening()
  vi.unstubAllGlobals()
})

describe('the settings dialog’s account calls', () => {
  it('a wrong current password is refused as text and never signs out', async () => {
    await expect(changePasswordForSettings('wrong', 'Newer-password1')).rejects.toThrow(
      expect.objectContaining({ message: 'Your current password is incorrect.' }),
    )
    expect(server.refreshCount()).toBe(0)
    expect(authFailures).toBe(0)
    expect(await loadTokens()).not.toBeNull()
    expect(useAuthStore.getState().user).not.toBeNull()
    await expect(changePasswordForSettings('right', 'Newer-password1')).resolves.toBeUndefined()
  })

  it('a change of country updates the signed-in user; a refusal comes back as the server’s text', async () => {
    await updateLocationForSettings('FR')
    expect(useAuthStore.getState().user?.location).toBe('FR')
    const refusal = updateLocationForSettings('XX')
    await expect(refusal).rejects.toThrow('Choose one of the listed countries.')
    await expect(refusal).rejects.not.toBeInstanceOf(ApiError)
    expect(useAuthStore.getState().user?.location).toBe('FR')
  })
})

describe('the settings dialog’s reading voices', () => {
  it('can list voices only while a session page names its upload', () => {
    useUiPreferencesStore.setState({ currentSessionUploadId: null })
    const { result, rerender } = renderHook(() => useSettingsDialogProps(false, () => {}))
    expect(result.current.onGetReadingVoices).toBeUndefined()
    useUiPreferencesStore.setState({ currentSessionUploadId: 'up-1' })
    rerender()
    expect(result.current.onGetReadingVoices).toBeTypeOf('function')
    useUiPreferencesStore.setState({ currentSessionUploadId: null })
  })
})
