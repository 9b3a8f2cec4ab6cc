export {
  getRecordingHandoff,
  recordingTimerIntervalMs,
  startRecordingTimer,
  stopRecordingTimer,
  type HandoffRecorder,
  type RecordingHandoff,
} from './handoff/recordingHandoff'
