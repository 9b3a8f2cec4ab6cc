import { createChunkDelivery } from './chunkDelivery'
import {
  defaultTimesliceMs,
  type ChunkRecorder,
  type ChunkRecorderOptions,
  type ChunkRecorderState,
} from './chunkRecorder'
import { createRecordingClock } from './recordingClock'
import { createStateListeners } from './stateListeners'

export const webmOpusType = 'audio/webm;codecs=opus'

export function mediaRecorderSupports(mimeType: string): boolean {
  return typeof MediaRecorder !== 'undefined' && MediaRecorder.isTypeSupported(mimeType)
}

/** The browser's own recorder, started at once with a time slice. */
export function startMediaRecorder(options: ChunkRecorderOptions, mimeType: string): ChunkRecorder {
  const clock = createRecordingClock()
  const listeners = createStateListeners()
  const recorder = new MediaRecorder(options.stream, { mimeType })
  let failure: Error | null = null
  const stopped = new Promise<void>((resolve) => recorder.addEventListener('stop', () => resolve(), { once: true }))

  const haltWith = (error: Error) => {
    failure ??= error
    if (recorder.state !== 'inactive') recorder.stop()
  }
  const delivery = createChunkDelivery(options.onChunk, haltWith)

  recorder.addEventListener('dataavailable', (event) => {
    if (event.data.size > 0) delivery.deliver(event.data)
  })
  recorder.addEventListener('error', (event) => {
    const cause = (event as Event & { error?: unknown }).error
    haltWith(cause instanceof Error ? cause : new Error('The recorder failed'))
  })
  recorder.addEventListener('pause', () => listeners.notify('paused'))
  recorder.addEventListener('resume', () => listeners.notify('recording'))
  recorder.addEventListener('stop', () => {
    clock.hold()
    listeners.notify('inactive')
  })

  recorder.start(options.timesliceMs ?? defaultTimesliceMs)
  clock.run()

  return {
    get state(): ChunkRecorderState {
      return recorder.state
    },
    // Chromium reports the codec it was given; keep the type we asked for.
    mimeType: recorder.mimeType || mimeType,
    get failure() {
      return failure
    },
    pause() {
      if (recorder.state !== 'recording') return
      clock.hold()
      recorder.pause()
    },
    resume() {
      if (recorder.state !== 'paused') return
      clock.run()
      recorder.resume()
    },
    async stop() {
      if (recorder.state !== 'inactive') recorder.stop()
      await stopped
      // The last chunk comes before the stop event; wait until it has been handled too.
      await delivery.settled()
    },
    recordedMs: () => clock.elapsedMs(),
    onStateChange: listeners.add,
  }
}
