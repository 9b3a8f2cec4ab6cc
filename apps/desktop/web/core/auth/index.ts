export * from './api/authApi'
export {
  AuthStore,
  authInitTimeoutMs,
  useAuthStore,
  waitForAuthInitialisation,
  type AuthState,
} from './store/AuthStore'
export { useClearOnUserChange } from './store/useClearOnUserChange'
export { clearUserData, sweepPrefixedLocalStorage, type ClearUserDataOptions } from './wipe/clearUserData'
export {
  registerBackgroundWipeStep,
  registerDataGenerationBump,
  notesCopiesStep,
  popoutWindowsStep,
  recoveryBlobsStep,
} from './wipe/wipeHooks'
export { countUnsentRecordings } from './wipe/unsentRecordings'
export { isInstructor, isNoteTaker } from './roles'
export * from './formRecords'
