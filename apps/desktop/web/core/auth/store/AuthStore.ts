import { create } from 'zustand'
import { onAuthFailure, resetAuthFailure } from '../../http'
import { createLogger } from '../../logger'
import type { User } from '../../records'
import { revokeAuthTokens } from '../api/authApi'
import { clearTokens, loadTokens, loadUser } from '../tokens'
import { clearUserData } from '../wipe/clearUserData'
import { noteKeptRecordings } from '../wipe/keptRecordings'

const log = createLogger('AuthStore')

export interface AuthState {
  user: User | null
  accessToken: string | null
  isAuthenticated: boolean
  isInitialising: boolean
  setAuth: (user: User, accessToken: string) => void
  logout: () => Promise<void>
  forceLogout: () => void
  initialise: () => Promise<void>
}

const signedOut = { user: null, accessToken: null, isAuthenticated: false } as const

export const useAuthStore = create<AuthState>()((set, get) => ({
  ...signedOut,
  isInitialising: true,

  setAuth: (user, accessToken) => {
    resetAuthFailure()
    set({ user, accessToken, isAuthenticated: true })
  },

  logout: async () => {
    const { user, accessToken } = get()
    try {
      if (user && accessToken) {
        const stored = await loadTokens()
        // The stored pair is the current one: a refresh replaces both after sign-in.
        if (stored) await revokeAuthTokens(user.id, stored.accessToken, stored.refreshToken)
      }
    } catch (error) {
      log.warn('Server-side logout failed; clearing local session anyway', error)
    }
    try {
      await clearTokens()
    } catch (error) {
      log.warn('Failed to clear stored tokens', error)
    }
    set(signedOut)
    clearUserData()
  },

  forceLogout: () => {
    const owner = get().user?.id ?? null
    set(signedOut)
    // The user did not choose to leave: recordings not yet uploaded stay for their next sign-in.
    noteKeptRecordings(owner)
    clearUserData({ keepUnsentRecordings: true })
  },

  initialise: async () => {
    try {
      const [tokens, user] = await Promise.all([loadTokens(), loadUser()])
      if (tokens && user) set({ user, accessToken: tokens.accessToken, isAuthenticated: true })
    } catch (error) {
      log.warn('Failed to restore the stored session; starting signed out', error)
      try {
        await clearTokens()
      } catch (clearError) {
        log.warn('Failed to clear the unusable stored session', clearError)
      }
      set(signedOut)
    } finally {
      set({ isInitialising: false })
    }
  },
}))

export const AuthStore = useAuthStore

onAuthFailure(() => useAuthStore.getState().forceLogout())

export const authInitTimeoutMs = 10_000

/** Settles once start-up restore has finished, or after ten seconds at most. */
export function waitForAuthInitialisation(): Promise<void> {
  if (!useAuthStore.getState().isInitialising) return Promise.resolve()
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      unsubscribe()
      log.warn('Auth initialisation did not settle in time; continuing signed out')
      resolve()
    }, authInitTimeoutMs)
    const unsubscribe = useAuthStore.subscribe((state) => {
      if (state.isInitialising) return
      clearTimeout(timer)
      unsubscribe()
      resolve()
    })
  })
}
