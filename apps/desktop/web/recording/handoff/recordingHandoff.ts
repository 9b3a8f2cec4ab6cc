// The one window-wide record through which a recording outlives the page that started it:
// the recording page parks its recorder here, the shell's indicator pauses and resumes it,
// and the next recording page takes it over. Held in memory only.
import type { ChunkRecorder } from '../recorder/chunkRecorder'

/** What the shell needs of a parked recorder: its state, pause and resume. */
export type HandoffRecorder = ChunkRecorder

export interface RecordingHandoff {
  mediaRecorder: HandoffRecorder | null
  audioStream: MediaStream | null
  audioContext: AudioContext | null
  /** Always null while parked: the engine that takes over builds its own analyser. */
  analyserNode: AnalyserNode | null
  /** The list the recorder's data handler appends to, so chunks recorded meanwhile land in it. */
  chunks: Blob[]
  mimeType: string
  timerInterval: ReturnType<typeof setInterval> | null
}

function initialHandoff(): RecordingHandoff {
  return {
    mediaRecorder: null,
    audioStream: null,
    audioContext: null,
    analyserNode: null,
    chunks: [],
    mimeType: 'audio/webm',
    timerInterval: null,
  }
}

const handoff: RecordingHandoff = initialHandoff()

/** The record itself, not a copy. */
export function getRecordingHandoff(): RecordingHandoff {
  return handoff
}

export function updateRecordingHandoff(fields: Partial<Omit<RecordingHandoff, 'timerInterval'>>): void {
  Object.assign(handoff, fields)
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

/** Every field back to its first value and the timer cleared; a recorder or stream is left alone. */
export function resetRecordingHandoff(): void {
  stopRecordingTimer()
  Object.assign(handoff, initialHandoff())
}
