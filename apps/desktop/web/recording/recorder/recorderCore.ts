import { createChunkDelivery } from './chunkDelivery'
import {
  defaultTimesliceMs,
  type ChunkRecorder,
  type ChunkRecorderOptions,
  type ChunkRecorderState,
} from './chunkRecorder'
import { createRecordingClock, type RecordingClock } from './recordingClock'
import { createSliceTimer } from './sliceTimer'
import { createStateListeners } from './stateListeners'
import type { VideoTrackStats } from './videoFrameFeed'
import { createWebmChunkMuxer, type WebmChunkMuxer } from './webmChunkMuxer'

export interface RecorderCoreParts {
  mimeType: string
  onChunk: ChunkRecorderOptions['onChunk']
  timesliceMs?: number | undefined
  /** What is recorded from: told when the recording pauses and resumes. */
  input: { pause(): void; resume(): void }
  /** At the stop: ends the input and hands the tracks' last packets to the muxer. */
  finishTracks(): Promise<void>
  /**
   * The recorded time starts with the input's first sound rather than at the start (`began`),
   * so a microphone that gives nothing for its first moments leaves neither silence nor time
   * without sound at the head of the recording.
   */
  waitsForInput?: boolean
  videoStats?: () => VideoTrackStats
}

export interface RecorderCore {
  readonly recorder: ChunkRecorder
  /** Tracks are added to its output before it starts. */
  readonly muxer: WebmChunkMuxer
  readonly clock: RecordingClock
  /** Tells how much has been recorded: a chunk is handed out at each slice boundary passed. */
  reached(recordedUs: number): void
  /** Keeps the first failure; the recording goes on to its stop. */
  fail(error: Error): void
  /** Keeps the first failure and stops the recording. */
  halt(error: Error): void
  /** The input gave its first sound: the recorded time runs from here (unless paused). */
  began(): void
}

/**
 * What our own recorders share: the WebM muxer whose bytes go out as chunks of `timesliceMs`
 * of recorded time, in order, the clock, the state with pause and resume, the first failure,
 * and the stop that finishes the file and hands out its last chunk.
 */
export function createRecorderCore(parts: RecorderCoreParts): RecorderCore {
  const muxer = createWebmChunkMuxer()
  const clock = createRecordingClock()
  const listeners = createStateListeners()
  let state: ChunkRecorderState = 'recording'
  let failure: Error | null = null
  let stopping: Promise<void> | null = null
  let inputBegun = !parts.waitsForInput

  const setState = (next: ChunkRecorderState) => {
    state = next
    listeners.notify(next)
  }
  const fail = (error: Error) => void (failure ??= error)
  const halt = (error: Error) => {
    fail(error)
    void stop()
  }
  const delivery = createChunkDelivery(parts.onChunk, halt)
  const emit = () => {
    const pieces = muxer.take()
    if (pieces) delivery.deliver(new Blob(pieces as BlobPart[], { type: parts.mimeType }))
  }
  const slices = createSliceTimer((parts.timesliceMs ?? defaultTimesliceMs) * 1000, emit)

  function stop(): Promise<void> {
    stopping ??= (async () => {
      clock.hold()
      const unfinished = await muxer.finish(parts.finishTracks)
      if (unfinished) fail(unfinished)
      emit()
      setState('inactive')
      await delivery.settled()
    })()
    return stopping
  }

  const recorder: ChunkRecorder = {
    get state() {
      return state
    },
    mimeType: parts.mimeType,
    get failure() {
      return failure
    },
    pause() {
      if (state !== 'recording') return
      clock.hold()
      parts.input.pause()
      setState('paused')
    },
    resume() {
      if (state !== 'paused') return
      if (inputBegun) clock.run()
      parts.input.resume()
      setState('recording')
    },
    stop,
    recordedMs: () => clock.elapsedMs(),
    onStateChange: listeners.add,
    ...(parts.videoStats ? { videoStats: parts.videoStats } : {}),
  }
  const began = () => {
    if (inputBegun) return
    inputBegun = true
    if (state === 'recording') clock.run()
  }
  return { recorder, muxer, clock, reached: slices.reached, fail, halt, began }
}
