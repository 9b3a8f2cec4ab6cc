// Panels in windows of their own, and the bus that keeps them in step with the main window.
import './wipeStep'
export {
  closeAllPopoutWindows,
  closePopoutWindow,
  focusMainWindow,
  focusPopoutWindow,
  getCurrentWindowLabel,
  onCurrentWindowCloseRequested,
  openPopoutWindow,
  popoutWindowLabel,
  popoutWindowSize,
} from './popoutWindows'
export {
  busBroadcast,
  busEmitTo,
  busListen,
  busSendToMain,
  formatSchemaIssues,
  isPopoutSender,
  parsePopoutLabel,
  subscribeSessionPopoutEvent,
} from './popoutBus'
export { usePopoutPanels, type PopoutController } from './usePopoutPanels'
export { insertIntoNotesWhereOpen, usePopoutSync } from './usePopoutSync'
export { PoppedOutPlaceholder } from './PoppedOutPlaceholder'
export { PopOutButton } from './PopOutButton'
export { PopoutPanelPage } from './page/PopoutPanelPage'
export { withPopout } from './popoutTile'
