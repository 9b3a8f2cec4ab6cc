// The recovery cache joins the sign-out wipe. Nothing else empties it by age: an entry
// whose upload the server never confirmed keeps its bytes, however old.
import { recoveryBlobsStep, registerBackgroundWipeStep } from '../../core/auth'
import { clearRecoveryDb } from './recoveryCache'

registerBackgroundWipeStep(recoveryBlobsStep, () => clearRecoveryDb(), 'Failed to clear recovery blobs from IndexedDB')
