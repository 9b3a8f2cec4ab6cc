// The recovery cache joins the sign-out wipe, and an entry pruned for its age takes
// its cached bytes with it.
import { recoveryBlobsStep, registerBackgroundWipeStep } from '../../core/auth'
import { createLogger } from '../../core/logger'
import { onStaleEntriesPruned } from '../../core/stores'
import { clearRecoveryDb, deleteRecoveryEntry } from './recoveryCache'

const log = createLogger('UploadRecoveryCache')

registerBackgroundWipeStep(recoveryBlobsStep, clearRecoveryDb, 'Failed to clear recovery blobs from IndexedDB')

onStaleEntriesPruned((pruned) => {
  if (typeof indexedDB === 'undefined') return
  for (const entry of pruned) {
    deleteRecoveryEntry(entry.recoveryId).catch((error: unknown) =>
      log.warn('Failed to delete a stale recovery entry', error),
    )
  }
})
