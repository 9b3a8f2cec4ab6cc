// The only door from the front end to the desktop host; each call has a browser fallback
// or is guarded by isDesktop.
export { currentWindowLabel, emit, emitTo, invoke, listen } from './commands'
export { HostError, type HostBridge, type HostEvent } from './hostBridge'
export {
  closeWindow,
  getCurrentAppWindow,
  isWindowDecorated,
  isWindowMaximized,
  minimizeWindow,
  onWindowResized,
  toggleMaximizeWindow,
} from './windowControls'
export type { AppWindow } from './desktop/appWindow'
export { allowedExternalSchemes, openExternalUrl, openUrl } from './openExternalUrl'
export {
  getLoadedKeyValueStore,
  loadKeyValueStore,
  type KeyValueStore,
  type KeyValueStoreOptions,
} from './keyValueStore'
export {
  deleteSecret,
  getSecret,
  isSecretStorageUnavailable,
  replaceSecret,
  secretStorageUnavailableMessage,
  setSecret,
} from './secretStorage'
export {
  FileSaveError,
  downloadTimeoutMs,
  sanitizeFileName,
  saveBlob,
  saveBlobWithDialog,
  saveFromUrl,
} from './saveBlob'
export { saveErrorKey } from './saveErrorKey'
export { pageReloadReason, rendersInSoftware } from './pageFlags'
export {
  pauseHostMicrophone,
  startHostMicrophone,
  stopHostMicrophone,
  takeHostMicrophonePackets,
  type HostMicrophone,
  type HostMicrophonePackets,
} from './microphoneCapture'
