import { useUploadRecoveryStore } from '../../stores'

/** How many recordings or files wait in the recovery cache for their upload. */
export function countUnsentRecordings(): number {
  return useUploadRecoveryStore.getState().pendingSessions.length
}
