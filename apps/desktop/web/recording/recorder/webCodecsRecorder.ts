import { createChunkDelivery } from './chunkDelivery'
import { defaultTimesliceMs, type ChunkRecorder, type ChunkRecorderOptions, type ChunkRecorderState } from './chunkRecorder'
import { webmOpusType } from './mediaRecorderBackend'
import { createOpusTrackEncoder } from './opusTrackEncoder'
import { startPcmCapture } from './pcmCapture'
import { primeMediaCodecs } from './primeMediaCodecs'
import { createRecordingClock } from './recordingClock'
import { createStateListeners } from './stateListeners'
import { createWebmChunkMuxer } from './webmChunkMuxer'

const captureSampleRate = 48000

/**
 * Our own recorder for windows whose MediaRecorder makes no WebM/Opus (WebKitGTK records
 * MP4 only): AudioWorklet PCM → WebCodecs Opus → WebM muxed by mediabunny, handed out in
 * chunks of `timesliceMs` of recorded audio. It starts recording before it resolves.
 */
export async function startWebCodecsRecorder(options: ChunkRecorderOptions): Promise<ChunkRecorder> {
  if (!(await primeMediaCodecs())) throw new Error('This window cannot encode Opus audio')
  const clock = createRecordingClock()
  const listeners = createStateListeners()
  const muxer = createWebmChunkMuxer()
  let state: ChunkRecorderState = 'recording'
  let failure: Error | null = null
  let stopping: Promise<void> | null = null

  const emit = () => {
    const pieces = muxer.take()
    if (pieces) delivery.deliver(new Blob(pieces as BlobPart[], { type: webmOpusType }))
  }
  const haltWith = (error: Error) => {
    failure ??= error
    void stop()
  }
  const delivery = createChunkDelivery(options.onChunk, haltWith)
  const track = createOpusTrackEncoder(muxer.output, captureSampleRate, haltWith)
  await muxer.output.start()

  const sliceFrames = Math.round((captureSampleRate * (options.timesliceMs ?? defaultTimesliceMs)) / 1000)
  let nextSliceAt = sliceFrames
  const capture = await startPcmCapture(options.stream, captureSampleRate, (samples) => {
    track.encode(samples)
    if (track.framesEncoded() < nextSliceAt) return
    while (nextSliceAt <= track.framesEncoded()) nextSliceAt += sliceFrames
    emit()
  })
  clock.run()

  const setState = (next: ChunkRecorderState) => {
    state = next
    listeners.notify(next)
  }

  function stop(): Promise<void> {
    stopping ??= (async () => {
      clock.hold()
      try {
        await capture.stop()
        await track.finish()
        await muxer.output.finalize()
      } catch (error) {
        failure ??= error instanceof Error ? error : new Error(String(error))
        await muxer.output.cancel().catch(() => {})
      }
      emit()
      setState('inactive')
      await delivery.settled()
    })()
    return stopping
  }

  return {
    get state() {
      return state
    },
    mimeType: webmOpusType,
    get failure() {
      return failure
    },
    pause() {
      if (state !== 'recording') return
      clock.hold()
      capture.pause()
      setState('paused')
    },
    resume() {
      if (state !== 'paused') return
      clock.run()
      capture.resume()
      setState('recording')
    },
    stop,
    recordedMs: () => clock.elapsedMs(),
    onStateChange: listeners.add,
  }
}
