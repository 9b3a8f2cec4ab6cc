import { createPersistedStore } from './persistence'
import { registerReset } from './resetRegistry'

export type PendingSessionType = 'recording' | 'file-upload' | 'captioner-session'

// One upload that has not finished; its recording or file is cached under recoveryId.
export interface PendingSession {
  recoveryId: string
  type: PendingSessionType
  title: string
  filename: string
  mimeType: string
  durationMs?: number | null
  blobSizeBytes: number
  createdAt: number
  localSessionId?: string
}

export interface UploadRecoveryState {
  pendingSessions: PendingSession[]
  /**
   * The user whose recordings a forced sign-out kept for their next sign-in; stored with
   * the list, so that a reload in between deletes nothing that was promised to be kept.
   */
  keptForUserId: string | null
  addPendingSession: (entry: PendingSession) => void
  removePendingSession: (recoveryId: string) => void
  clearAllPendingSessions: () => void
  keepForUser: (userId: string | null) => void
}

export function createUploadRecoveryStore() {
  return createPersistedStore<UploadRecoveryState>(
    {
      key: 'qv-upload-recovery',
      dataFields: ['pendingSessions', 'keptForUserId'],
      persistedFields: ['pendingSessions', 'keptForUserId'],
    },
    (set, get) => ({
      pendingSessions: [],
      keptForUserId: null,
      addPendingSession: (entry) => {
        const list = get().pendingSessions
        const index = list.findIndex((pending) => pending.recoveryId === entry.recoveryId)
        // One entry per cached recording: a second add updates it where it stands.
        if (index === -1) set({ pendingSessions: [...list, entry] })
        else set({ pendingSessions: list.map((pending, i) => (i === index ? entry : pending)) })
      },
      removePendingSession: (recoveryId) => {
        const list = get().pendingSessions
        const kept = list.filter((pending) => pending.recoveryId !== recoveryId)
        if (kept.length !== list.length) set({ pendingSessions: kept })
      },
      // Nothing listed is nothing kept for anyone.
      clearAllPendingSessions: () => set({ pendingSessions: [], keptForUserId: null }),
      keepForUser: (userId) => set({ keptForUserId: userId }),
    }),
  )
}

export const useUploadRecoveryStore = createUploadRecoveryStore()
export const UploadRecoveryStore = useUploadRecoveryStore

registerReset('upload recovery', () => useUploadRecoveryStore.getState().clearAllPendingSessions())
