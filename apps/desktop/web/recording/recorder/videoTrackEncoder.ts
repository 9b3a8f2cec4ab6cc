import { EncodedPacket, EncodedVideoPacketSource, type Output } from 'mediabunny'
import { asError } from '../../core/errors'
import type { VideoTrackStats } from './videoFrameFeed'

export const videoCodec = 'vp8'

const keyFrameIntervalUs = 1_000_000

/** Frames waiting in the encoder beyond this are dropped rather than let the delay grow. */
const maxQueuedFrames = 4

export interface VideoTrackEncoder {
  /** Encodes the frame (or drops it when the encoder is behind) and closes it. */
  encode(frame: VideoFrame): void
  stats(): VideoTrackStats
  /** Encodes what is queued, hands every packet to the muxer and closes the track. */
  finish(): Promise<void>
}

/**
 * VP8 with WebCodecs into a video track of `output` (added here, so before the output
 * starts). A key frame once a second lets a file cut at any chunk play from its last second.
 */
export function createVideoTrackEncoder(
  output: Output,
  size: { width: number; height: number; frameRate: number },
  onError: (error: Error) => void,
): VideoTrackEncoder {
  const source = new EncodedVideoPacketSource(videoCodec)
  output.addVideoTrack(source, { frameRate: size.frameRate })
  let failure: Error | null = null
  let muxing: Promise<void> = Promise.resolve()
  const stats: VideoTrackStats = { encoded: 0, dropped: 0 }
  let lastKeyFrameUs: number | null = null
  const fail = (cause: unknown) => {
    if (failure) return
    failure = asError(cause)
    onError(failure)
  }
  const encoder = new VideoEncoder({
    output: (chunk, metadata) => {
      stats.encoded += 1
      const packet = EncodedPacket.fromEncodedChunk(chunk)
      muxing = muxing.then(() => (failure ? undefined : source.add(packet, metadata))).catch(fail)
    },
    error: fail,
  })
  encoder.configure({
    codec: videoCodec,
    width: size.width,
    height: size.height,
    framerate: size.frameRate,
    bitrate: 2_500_000,
    latencyMode: 'realtime',
  })

  return {
    encode(frame) {
      try {
        if (failure || encoder.state !== 'configured') return
        if (encoder.encodeQueueSize >= maxQueuedFrames) {
          stats.dropped += 1
          return
        }
        // By time, not by count: a slow machine makes fewer frames, and each cluster starts at a key frame.
        const keyFrame = lastKeyFrameUs === null || frame.timestamp - lastKeyFrameUs >= keyFrameIntervalUs
        if (keyFrame) lastKeyFrameUs = frame.timestamp
        encoder.encode(frame, { keyFrame })
      } catch (error) {
        fail(error)
      } finally {
        frame.close()
      }
    },
    stats: () => ({ ...stats }),
    async finish() {
      if (encoder.state === 'configured') await encoder.flush().catch(fail)
      await muxing
      if (encoder.state !== 'closed') encoder.close()
      if (failure) throw failure
      source.close()
    },
  }
}
