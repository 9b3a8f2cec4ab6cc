import type { ChunkRecorder, ChunkRecorderOptions } from './chunkRecorder'
import { webmOpusType } from './mediaRecorderBackend'
import { createOpusTrackEncoder, type OpusTrackEncoder } from './opusTrackEncoder'
import { startPcmCapture, type PcmCapture } from './pcmCapture'
import { primeMediaCodecs } from './primeMediaCodecs'
import { createRecorderCore } from './recorderCore'
import { createVideoTrackEncoder, videoCodec, type VideoTrackEncoder } from './videoTrackEncoder'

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
  // A recording of a microphone alone begins with its first sound: WebKit plays silence until
  // its capture has been given samples, up to two seconds for a source the sound server fills
  // only once its block is rendered. A picture's sound keeps its silence, to stay in step.
  const fromFirstSound = !feed && options.audioSource === undefined
  let capture: PcmCapture | null = null
  const core = createRecorderCore({
    mimeType: webCodecsRecordingType(hasAudio, feed !== undefined),
    onChunk: options.onChunk,
    timesliceMs: options.timesliceMs,
    waitsForInput: fromFirstSound,
    input: { pause: () => capture?.pause(), resume: () => capture?.resume() },
    async finishTracks() {
      feed?.stop()
      await capture?.stop()
      await audioTrack?.finish()
      await videoTrack?.finish()
    },
    ...(feed ? { videoStats: () => videoTrack!.stats() } : {}),
  })
  const { recorder, muxer, clock, reached, halt, began } = core
  const audioTrack: OpusTrackEncoder | null = hasAudio
    ? createOpusTrackEncoder(muxer.output, captureSampleRate, halt)
    : null
  const videoTrack: VideoTrackEncoder | null = feed ? createVideoTrackEncoder(muxer.output, feed, halt) : null
  await muxer.output.start()

  if (audioTrack) {
    capture = await startPcmCapture(
      options.audioSource ?? options.stream,
      captureSampleRate,
      (samples) => {
        began()
        audioTrack.encode(samples)
        reached((audioTrack.framesEncoded() * 1_000_000) / captureSampleRate)
      },
      { fromFirstSound },
    )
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
  if (!fromFirstSound) clock.run()
  return recorder
}
