import { createChunkDelivery } from './chunkDelivery'
import { defaultTimesliceMs, type ChunkRecorder, type ChunkRecorderOptions } from './chunkRecorder'
import { webmOpusType } from './mediaRecorderBackend'
import { createOpusTrackEncoder, type OpusTrackEncoder } from './opusTrackEncoder'
import { startPcmCapture, type PcmCapture } from './pcmCapture'
import { primeMediaCodecs } from './primeMediaCodecs'
import { createRecordingClock } from './recordingClock'
import { createRecorderSurface } from './recorderSurface'
import { createSliceTimer } from './sliceTimer'
import { createVideoTrackEncoder, videoCodec, type VideoTrackEncoder } from './videoTrackEncoder'
import { createWebmChunkMuxer } from './webmChunkMuxer'

const captureSampleRate = 48000

/** The type of what our recorder makes of these tracks. */
export function webCodecsRecordingType(audio: boolean, video: boolean): string {
  if (!video) return webmOpusType
  return audio ? `video/webm;codecs=${videoCodec},opus` : `video/webm;codecs=${videoCodec}`
}

/**
 * Our own recorder for windows whose MediaRecorder makes no WebM/Opus (WebKitGTK records
 * MP4 only): AudioWorklet PCM → WebCodecs Opus, and frames of a `video` feed → WebCodecs
 * VP8, into a WebM muxed by mediabunny, handed out in chunks of `timesliceMs` of recorded
 * time (counted by the audio when there is audio, else by the frames' times). It starts
 * recording before it resolves.
 */
export async function startWebCodecsRecorder(options: ChunkRecorderOptions): Promise<ChunkRecorder> {
  if (!(await primeMediaCodecs())) throw new Error('This window cannot encode Opus audio')
  const hasAudio = options.audioSource !== undefined || options.stream.getAudioTracks().length > 0
  const feed = options.video
  const mimeType = webCodecsRecordingType(hasAudio, feed !== undefined)
  const clock = createRecordingClock()
  const muxer = createWebmChunkMuxer()
  let failure: Error | null = null
  let stopping: Promise<void> | null = null

  const emit = () => {
    const pieces = muxer.take()
    if (pieces) delivery.deliver(new Blob(pieces as BlobPart[], { type: mimeType }))
  }
  const haltWith = (error: Error) => {
    failure ??= error
    void stop()
  }
  const delivery = createChunkDelivery(options.onChunk, haltWith)
  const audioTrack: OpusTrackEncoder | null = hasAudio
    ? createOpusTrackEncoder(muxer.output, captureSampleRate, haltWith)
    : null
  const videoTrack: VideoTrackEncoder | null = feed ? createVideoTrackEncoder(muxer.output, feed, haltWith) : null
  const { recorder, setState } = createRecorderSurface({
    mimeType,
    clock,
    input: { pause: () => capture?.pause(), resume: () => capture?.resume() },
    stop,
    failure: () => failure,
    ...(videoTrack ? { videoStats: () => videoTrack.stats() } : {}),
  })
  await muxer.output.start()

  const { reached } = createSliceTimer((options.timesliceMs ?? defaultTimesliceMs) * 1000, emit)

  let capture: PcmCapture | null = null
  if (audioTrack) {
    capture = await startPcmCapture(options.audioSource ?? options.stream, captureSampleRate, (samples) => {
      audioTrack.encode(samples)
      reached((audioTrack.framesEncoded() * 1_000_000) / captureSampleRate)
    })
  }
  const recordedUs = () => Math.round(clock.elapsedMs() * 1000)
  feed?.start((frame) => {
    if (recorder.state !== 'recording' || !videoTrack) {
      frame.close()
      return
    }
    const at = frame.timestamp
    videoTrack.encode(frame)
    if (!audioTrack) reached(at)
  }, recordedUs)
  clock.run()

  function stop(): Promise<void> {
    stopping ??= (async () => {
      clock.hold()
      feed?.stop()
      const unfinished = await muxer.finish(async () => {
        await capture?.stop()
        await audioTrack?.finish()
        await videoTrack?.finish()
      })
      failure ??= unfinished
      emit()
      setState('inactive')
      await delivery.settled()
    })()
    return stopping
  }

  return recorder
}
