// The recording screens and the hand-off through which a recording outlives its page.
export {
  getRecordingHandoff,
  recordingTimerIntervalMs,
  resetRecordingHandoff,
  startRecordingTimer,
  stopRecordingTimer,
  updateRecordingHandoff,
  type HandoffRecorder,
  type RecordingHandoff,
} from './handoff/recordingHandoff'
export { RecordPage } from './page/RecordPage'
export { ScreenRecordPage } from './screen/ScreenRecordPage'
export type { RecordingState } from './engine/recordingTypes'
export type { AudioInputDevice } from './devices/chooseInputDevice'
export { getPreferredInputDeviceId, setPreferredInputDeviceId } from './devices/preferredInputDevice'
export { RecordingSettingsDialog } from './settings/RecordingSettingsDialog'
export { AudioVisualiser, type AudioVisualiserProps } from './visualiser/AudioVisualiser'
