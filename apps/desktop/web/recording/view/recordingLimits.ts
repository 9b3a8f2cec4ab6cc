import type { RecordingState } from '../engine/recordingTypes'

export const maxRecordingSeconds = 10_800
export const recordingLimitWarningSeconds = maxRecordingSeconds - 300

/** What the three-hour limit asks for at this second: pause and save, a warning, or nothing. */
export function recordingLimitAction(elapsedSeconds: number, state: RecordingState): 'stop' | 'warn' | null {
  if (state !== 'recording') return null
  if (elapsedSeconds >= maxRecordingSeconds) return 'stop'
  if (elapsedSeconds === recordingLimitWarningSeconds) return 'warn'
  return null
}
