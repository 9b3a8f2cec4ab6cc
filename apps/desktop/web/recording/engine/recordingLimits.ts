// The three-hour limit of a recording, and the warning five minutes before it.
export const maxRecordingSeconds = 10_800
export const recordingLimitWarningSeconds = maxRecordingSeconds - 300
