import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { setApiBaseUrl } from '../../http'
import { setLogThreshold } from '../../logger'
import { sampleUser } from '../../records/testRecords'
import type { User } from '../../records'

const testUser = sampleUser as User
import { useUploadRecoveryStore, useUiPreferencesStore } from '../../stores'
import { revokeAuthTokens } from '../api/authApi'
import { loadTokens, saveTokens, saveUser } from '../tokens'
import { authInitTimeoutMs, useAuthStore, waitForAuthInitialisation } from './AuthStore'

const base = 'http://api.test'
const pair = {
  accessToken: 'access-token-one',
  accessTokenExpiresAt: '2099-01-01T00:00:00.000Z',
  refreshToken: 'refresh-token-one',
  refreshTokenExpiresAt: '2099-01-01T00:00:00.000Z',
}

let requests: { method: string; url: string; authorization: string | null }[]
let answer: (url: string) => Response | Promise<Response>
let warnings: string[]

beforeEach(() => {
  localStorage.clear()
  sessionStorage.clear()
  setApiBaseUrl(base)
  requests = []
  answer = () => new Response(JSON.stringify({ status: 'success', data: null }), { status: 200 })
  vi.stubGlobal('fetch', async (input: string, init: RequestInit = {}) => {
    const headers = new Headers(init.headers)
    requests.push({ method: init.method ?? 'GET', url: input, authorization: headers.get('Authorization') })
    return answer(input)
  })
  warnings = []
  setLogThreshold('warn')
  vi.spyOn(console, 'warn').mockImplementation((...args: unknown[]) => void warnings.push(String(args[2])))
  vi.spyOn(console, 'error').mockImplementation(() => {})
  useAuthStore.setState({ user: null, accessToken: null, isAuthenticated: false, isInitialising: true })
})

afterEach(() => {
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
  vi.useRealTimers()
  setLogThreshold('silent')
})

const state = () => {
  const { user, accessToken, isAuthenticated, isInitialising } = useAuthStore.getState()
  return { userId: user?.id ?? null, accessToken, isAuthenticated, isInitialising }
}

describe('start-up restore', () => {
  it.each([
    [
      'tokens and user',
      true,
      JSON.stringify(testUser),
      { userId: testUser.id, accessToken: pair.accessToken, isAuthenticated: true },
    ],
    ['tokens but no user', true, null, { userId: null, accessToken: null, isAuthenticated: false }],
    [
      'a user but no tokens',
      false,
      JSON.stringify(testUser),
      { userId: null, accessToken: null, isAuthenticated: false },
    ],
  ])('with %s', async (_, withTokens, userText, expected) => {
    if (withTokens) await saveTokens(pair, true)
    if (userText !== null) localStorage.setItem('user', userText)
    await useAuthStore.getState().initialise()
    expect(state()).toEqual({ ...expected, isInitialising: false })
    // Leftovers stay where they are.
    expect(localStorage.getItem('user')).toBe(userText)
    expect(localStorage.getItem('accessToken')).toBe(withTokens ? pair.accessToken : null)
  })

  it('with a stored user that is not JSON it starts signed out and clears the session', async () => {
    await saveTokens(pair, true)
    localStorage.setItem('user', '{not json')
    await useAuthStore.getState().initialise()
    expect(state()).toEqual({ userId: null, accessToken: null, isAuthenticated: false, isInitialising: false })
    expect(await loadTokens()).toBeNull()
    expect(localStorage.getItem('user')).toBeNull()
    expect(warnings).toContain('Failed to restore the stored session; starting signed out')
  })
})

describe('waitForAuthInitialisation', () => {
  it('resolves at once after start-up', async () => {
    useAuthStore.setState({ isInitialising: false })
    await expect(waitForAuthInitialisation()).resolves.toBeUndefined()
  })

  it('resolves when start-up finishes', async () => {
    let settled = false
    const waiting = waitForAuthInitialisation().then(() => (settled = true))
    await Promise.resolve()
    expect(settled).toBe(false)
    useAuthStore.setState({ isInitialising: false })
    await waiting
    expect(warnings).toEqual([])
  })

  it('gives up after ten seconds of a start-up that never finishes', async () => {
    vi.useFakeTimers()
    let settled = false
    void waitForAuthInitialisation().then(() => (settled = true))
    await vi.advanceTimersByTimeAsync(authInitTimeoutMs - 1)
    expect(settled).toBe(false)
    await vi.advanceTimersByTimeAsync(1)
    expect(settled).toBe(true)
    expect(warnings).toEqual(['Auth initialisation did not settle in time; continuing signed out'])
  })
})

async function signIn() {
  await saveTokens(pair, true)
  await saveUser(testUser, true)
  useAuthStore.getState().setAuth(testUser, pair.accessToken)
}

describe('sign-out', () => {
  it('revokes the current tokens, even after a refresh replaced them', async () => {
    await signIn()
    const refreshed = { ...pair, accessToken: 'access-token-two', refreshToken: 'refresh-token-two' }
    await saveTokens(refreshed, true)
    await useAuthStore.getState().logout()
    expect(requests.map((request) => [request.method, request.url, request.authorization])).toEqual([
      ['PUT', `${base}/users/${testUser.id}/revoke-auth-tokens/refresh-token-two`, 'Bearer access-token-two'],
      ['PUT', `${base}/users/${testUser.id}/revoke-auth-tokens/access-token-two`, 'Bearer access-token-two'],
    ])
    expect(state()).toMatchObject({ userId: null, accessToken: null, isAuthenticated: false })
    expect(await loadTokens()).toBeNull()
  })

  it('ends signed out when the server is unreachable', async () => {
    await signIn()
    answer = () => Promise.reject(new TypeError('Failed to fetch'))
    await useAuthStore.getState().logout()
    expect(state()).toMatchObject({ userId: null, isAuthenticated: false })
    expect(await loadTokens()).toBeNull()
  })

  it('revokeAuthTokens clears the local tokens when both calls fail', async () => {
    await saveTokens(pair, true)
    answer = () => new Response('{}', { status: 500 })
    await revokeAuthTokens(testUser.id, pair.accessToken, pair.refreshToken)
    expect(requests).toHaveLength(2)
    expect(await loadTokens()).toBeNull()
  })

  it('wipes the user’s data, unsent recordings included', async () => {
    await signIn()
    useUiPreferencesStore.getState().setDisplayLanguage('fr-FR')
    useUploadRecoveryStore.getState().addPendingSession(pendingRecording)
    await useAuthStore.getState().logout()
    expect(useUiPreferencesStore.getState().displayLanguage).toBe('en-US')
    expect(useUploadRecoveryStore.getState().pendingSessions).toEqual([])
    expect(localStorage.getItem('qv-upload-recovery')).toBeNull()
  })
})

const pendingRecording = {
  recoveryId: 'rec-1',
  type: 'recording' as const,
  title: 'Lecture',
  filename: 'lecture.webm',
  mimeType: 'audio/webm',
  blobSizeBytes: 10,
  createdAt: Date.now(),
}

describe('forced sign-out', () => {
  it('signs out without a server call and keeps the unsent recordings', async () => {
    await signIn()
    useUiPreferencesStore.getState().setDisplayLanguage('fr-FR')
    useUploadRecoveryStore.getState().addPendingSession(pendingRecording)
    useAuthStore.getState().forceLogout()
    expect(requests).toEqual([])
    expect(state()).toMatchObject({ userId: null, isAuthenticated: false })
    expect(useUiPreferencesStore.getState().displayLanguage).toBe('en-US')
    expect(useUploadRecoveryStore.getState().pendingSessions).toEqual([pendingRecording])
    expect(localStorage.getItem('qv-upload-recovery')).not.toBeNull()
    useUploadRecoveryStore.getState().clearAllPendingSessions()
  })
})
