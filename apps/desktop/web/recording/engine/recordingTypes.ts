export type RecordingState = 'idle' | 'recording' | 'paused'

/** A recording taken back from the recovery cache, shown instead of a new one. */
export interface RecoveredRecording {
  blob: Blob
  title: string
  durationSeconds: number
}

export interface RecordingResult {
  audioBlob: Blob
  durationMs: number
  mimeType: string
}

/** Called for every chunk in order; the next waits for this one. A rejection stops the recording. */
export type RecordingChunkCallback = (
  chunkIndex: number,
  chunk: Blob,
  mimeType: string,
  title: string,
) => Promise<void> | void

export type RecordingStateCallback = (state: RecordingState, elapsedSeconds: number, title: string) => void
