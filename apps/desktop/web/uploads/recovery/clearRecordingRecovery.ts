import { createLogger } from '../../core/logger'
import { useUploadRecoveryStore } from '../../core/stores'
import type { RecordingRecoveryIds } from './pendingSessionActions'
import { forgetRecordingInProgress } from './recordingsInProgress'
import { deleteRecoveryEntry } from './recoveryCache'

const log = createLogger('clearRecordingRecovery')

/**
 * Drops a recording's cached chunks and entry, and those of the recovery it continued. Each entry
 * goes before its bytes: a window closed meanwhile then lists nothing the user discarded or the
 * server holds, and bytes left behind are listed nowhere.
 */
export async function clearRecordingRecovery({
  recordingRecoveryId,
  resumedFromRecoveryId,
}: RecordingRecoveryIds): Promise<void> {
  const { removePendingSession } = useUploadRecoveryStore.getState()
  removePendingSession(recordingRecoveryId)
  forgetRecordingInProgress(recordingRecoveryId)
  if (resumedFromRecoveryId) removePendingSession(resumedFromRecoveryId)
  try {
    await deleteRecoveryEntry(recordingRecoveryId)
  } catch (error) {
    log.warn('Failed to delete in-progress recovery chunks', error)
  }
  if (!resumedFromRecoveryId) return
  try {
    await deleteRecoveryEntry(resumedFromRecoveryId)
  } catch (error) {
    log.warn('Failed to delete original recovery blob', error)
  }
}
