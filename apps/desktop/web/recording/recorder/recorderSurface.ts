import type { ChunkRecorder, ChunkRecorderState } from './chunkRecorder'
import type { RecordingClock } from './recordingClock'
import type { VideoTrackStats } from './videoFrameFeed'
import { createStateListeners } from './stateListeners'

export interface RecorderSurfaceParts {
  mimeType: string
  clock: RecordingClock
  /** What is recorded from: told when the recording pauses and resumes. */
  input: { pause(): void; resume(): void }
  stop(): Promise<void>
  failure(): Error | null
  videoStats?: () => VideoTrackStats
}

export interface RecorderSurface {
  readonly recorder: ChunkRecorder
  /** Moves the recorder to `next` and tells its listeners. */
  setState(next: ChunkRecorderState): void
}

/** The ChunkRecorder our own recorders show: its state, pause and resume by the clock, its failure. */
export function createRecorderSurface(parts: RecorderSurfaceParts): RecorderSurface {
  const listeners = createStateListeners()
  const { clock, input } = parts
  let state: ChunkRecorderState = 'recording'
  const setState = (next: ChunkRecorderState) => {
    state = next
    listeners.notify(next)
  }
  const recorder: ChunkRecorder = {
    get state() {
      return state
    },
    mimeType: parts.mimeType,
    get failure() {
      return parts.failure()
    },
    pause() {
      if (state !== 'recording') return
      clock.hold()
      input.pause()
      setState('paused')
    },
    resume() {
      if (state !== 'paused') return
      clock.run()
      input.resume()
      setState('recording')
    },
    stop: parts.stop,
    recordedMs: () => clock.elapsedMs(),
    onStateChange: listeners.add,
    ...(parts.videoStats ? { videoStats: parts.videoStats } : {}),
  }
  return { recorder, setState }
}
