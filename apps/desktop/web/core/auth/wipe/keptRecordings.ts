import { useUploadRecoveryStore } from '../../stores'

// Whose unsent recordings a forced sign-out kept: held with the recovery list itself.
export function noteKeptRecordings(userId: string | null): void {
  useUploadRecoveryStore.getState().keepForUser(userId)
}

/** True when the user now signing in is the one whose recordings were kept. */
export function ownsKeptRecordings(userId: string | null): boolean {
  return userId !== null && userId === useUploadRecoveryStore.getState().keptForUserId
}

export function forgetKeptRecordings(): void {
  useUploadRecoveryStore.getState().keepForUser(null)
}
