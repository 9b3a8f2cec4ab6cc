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
export { CloseWhileRecordingDialog } from './close/CloseWhileRecordingDialog'
export type { RecordingState } from './engine/recordingTypes'
export type { AudioInputDevice } from './devices/chooseInputDevice'
export { getPreferredInputDeviceId, setPreferredInputDeviceId } from './devices/preferredInputDevice'
export { RecordingSettingsDialog } from './settings/RecordingSettingsDialog'
export { inputDeviceName } from './settings/InputDeviceSelect'
// The engine, microphone, meter and tag keys other recording screens (the captioner's) build on.
export { createRecorderEngine, type HaltReason, type LimitEvent, type RecorderEngine } from './engine/recorderEngine'
export { useEngineSnapshot } from './engine/useEngineSnapshot'
export type { RecordingResult } from './engine/recordingTypes'
export { openMicrophone, stopTracks } from './engine/microphone'
export { buildLevelGraph, type LevelGraph } from './engine/levelGraph'
export { startChunkRecorder } from './recorder/startChunkRecorder'
export { AudioVisualiser, type AudioVisualiserProps } from './visualiser/AudioVisualiser'
export { useCaptionTagHotkeys } from './tags/useCaptionTagHotkeys'
