// The one module-wide record through which a recording outlives the page that started it:
// the recording page fills it, the shell's indicator pauses and resumes through it.

/** What the shell needs of a recorder: MediaRecorder, or our own recorder of the same shape. */
export type HandoffRecorder = Pick<MediaRecorder, 'state' | 'pause' | 'resume'>

export interface RecordingHandoff {
  mediaRecorder: HandoffRecorder | null
  audioStream: MediaStream | null
  audioContext: AudioContext | null
  analyserNode: AnalyserNode | null
  chunks: Blob[]
  mimeType: string
  timerInterval: ReturnType<typeof setInterval> | null
}

const handoff: RecordingHandoff = {
  mediaRecorder: null,
  audioStream: null,
  audioContext: null,
  analyserNode: null,
  chunks: [],
  mimeType: 'audio/webm',
  timerInterval: null,
}

export function getRecordingHandoff(): RecordingHandoff {
  return handoff
}

export const recordingTimerIntervalMs = 1000

/** Calls `tick` every second in place of any timer already running. */
export function startRecordingTimer(tick: () => void): void {
  stopRecordingTimer()
  handoff.timerInterval = setInterval(tick, recordingTimerIntervalMs)
}

export function stopRecordingTimer(): void {
  if (handoff.timerInterval !== null) clearInterval(handoff.timerInterval)
  handoff.timerInterval = null
}
