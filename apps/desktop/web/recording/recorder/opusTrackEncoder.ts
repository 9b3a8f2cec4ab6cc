import { EncodedAudioPacketSource, EncodedPacket, type Output } from 'mediabunny'
import { asError } from '../../core/errors'
import { opusEncoderConfig } from './primeMediaCodecs'

export interface OpusTrackEncoder {
  /** Encodes the next mono samples; their time follows on from the samples before them. */
  encode(samples: Float32Array<ArrayBuffer>): void
  /** Samples taken so far: the track's length in frames. */
  framesEncoded(): number
  /** Encodes what is left, hands every packet to the muxer and closes the track. */
  finish(): Promise<void>
}

/**
 * Mono PCM to Opus with WebCodecs, into an audio track of `output` (added here, so before
 * the output starts). A packet's time is the count of samples before it, so a pause leaves
 * no gap and no jump in the file's timeline.
 */
export function createOpusTrackEncoder(
  output: Output,
  sampleRate: number,
  onError: (error: Error) => void,
): OpusTrackEncoder {
  const source = new EncodedAudioPacketSource('opus')
  output.addAudioTrack(source)
  let frames = 0
  let failure: Error | null = null
  let muxing: Promise<void> = Promise.resolve()
  const fail = (cause: unknown) => {
    const error = asError(cause)
    if (failure) return
    failure = error
    onError(error)
  }
  const encoder = new AudioEncoder({
    output: (chunk, metadata) => {
      const packet = EncodedPacket.fromEncodedChunk(chunk)
      // Packets go to the muxer one after another, in the order they were made.
      muxing = muxing.then(() => (failure ? undefined : source.add(packet, metadata))).catch(fail)
    },
    error: fail,
  })
  encoder.configure({ ...opusEncoderConfig, sampleRate })

  return {
    encode(samples) {
      if (failure || encoder.state !== 'configured') return
      const data = new AudioData({
        format: 'f32-planar',
        sampleRate,
        numberOfFrames: samples.length,
        numberOfChannels: 1,
        timestamp: Math.round((frames * 1_000_000) / sampleRate),
        data: samples,
      })
      frames += samples.length
      try {
        encoder.encode(data)
      } catch (error) {
        fail(error)
      } finally {
        data.close()
      }
    },
    framesEncoded: () => frames,
    async finish() {
      if (encoder.state === 'configured') await encoder.flush().catch(fail)
      await muxing
      if (encoder.state !== 'closed') encoder.close()
      if (failure) throw failure
      source.close()
    },
  }
}
