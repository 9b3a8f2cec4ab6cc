import { useEffect, useRef } from 'react'
import { useUploadRecoveryStore } from '../../stores'
import { clearUserData } from '../wipe/clearUserData'
import { noteKeptRecordings } from '../wipe/keptRecordings'
import { useAuthStore } from './AuthStore'

const unseen = Symbol('unseen')

/**
 * Wipes the local data whenever the signed-in user changes after start-up. Unsent recordings
 * belong to the account that made them: they are kept for it across restarts and sign-ins,
 * and go only when another account signs in.
 */
export function useClearOnUserChange(): void {
  const userId = useAuthStore((state) => state.user?.id ?? null)
  const isInitialising = useAuthStore((state) => state.isInitialising)
  const seen = useRef<string | null | typeof unseen>(unseen)

  useEffect(() => {
    if (isInitialising) return
    const first = seen.current === unseen
    const changed = !first && seen.current !== userId
    seen.current = userId
    if (userId === null) {
      // Signing out has wiped already, and decided about unsent recordings.
      if (changed) clearUserData({ keepUnsentRecordings: true })
      return
    }
    const owner = useUploadRecoveryStore.getState().keptForUserId
    const othersRecordings = owner !== null && owner !== userId
    if (changed || othersRecordings) clearUserData({ keepUnsentRecordings: !othersRecordings })
    noteKeptRecordings(userId)
  }, [userId, isInitialising])
}
