import { useEffect, useRef } from 'react'
import { clearUserData } from '../wipe/clearUserData'
import { forgetKeptRecordings, ownsKeptRecordings } from '../wipe/keptRecordings'
import { useAuthStore } from './AuthStore'

const unseen = Symbol('unseen')

/** Wipes the local data whenever the signed-in user changes after start-up. */
export function useClearOnUserChange(): void {
  const userId = useAuthStore((state) => state.user?.id ?? null)
  const isInitialising = useAuthStore((state) => state.isInitialising)
  const seen = useRef<string | null | typeof unseen>(unseen)

  useEffect(() => {
    if (isInitialising) return
    if (seen.current === unseen) {
      seen.current = userId
      return
    }
    if (seen.current === userId) return
    seen.current = userId
    // Signing out has wiped already, and decided about unsent recordings; a new sign-in
    // keeps them only for the user whose session expired.
    const keep = userId === null || ownsKeptRecordings(userId)
    if (userId !== null) forgetKeptRecordings()
    clearUserData({ keepUnsentRecordings: keep })
  }, [userId, isInitialising])
}
