import type { UploadRecoveryState } from '../../core/stores'

/** The pending-list actions a caller hands to the uploads that keep their bytes recoverable. */
export type PendingSessionActions = Pick<UploadRecoveryState, 'addPendingSession' | 'removePendingSession'>

/** A recording cached chunk by chunk, and the recovered one it continued, if any. */
export interface RecordingRecoveryIds {
  recordingRecoveryId: string
  resumedFromRecoveryId?: string | null
}
