import { EncodedAudioPacketSource, EncodedPacket } from 'mediabunny'
import {
  pauseHostMicrophone,
  startHostMicrophone,
  stopHostMicrophone,
  takeHostMicrophonePackets,
  type HostMicrophonePackets,
} from '../../core/host'
import { asError } from '../../core/errors'
import { isDesktop } from '../../core/platform'
import type { ChunkRecorder, ChunkRecorderOptions } from './chunkRecorder'
import { webmOpusType } from './mediaRecorderBackend'
import { createRecorderCore } from './recorderCore'

// A fifth of a second between takes: each is a trip through the bridge, and a chunk holds a second.
const takeEveryMs = 200

/** Whether the desktop host could record this itself: one microphone alone, known by its label. */
export function hostMicrophoneCanRecord(options: ChunkRecorderOptions): boolean {
  const tracks = options.stream.getAudioTracks()
  return isDesktop && !options.audioSource && !options.video && tracks.length === 1 && tracks[0]!.label !== ''
}

/**
 * The desktop host records the stream's microphone from the sound server and encodes the Opus
 * itself; the page only muxes the packets into WebM chunks, as our WebCodecs recorder's. A page
 * audio graph costs WebKit far more than the recording. Rejects, with nothing recording, when the
 * host cannot record that microphone.
 */
export async function startHostMicrophoneRecorder(options: ChunkRecorderOptions): Promise<ChunkRecorder> {
  if (!hostMicrophoneCanRecord(options)) throw new Error('The host records one microphone alone')
  const microphone = await startHostMicrophone(options.stream.getAudioTracks()[0]!.label)
  let ended = false
  const core = createRecorderCore({
    mimeType: webmOpusType,
    onChunk: options.onChunk,
    timesliceMs: options.timesliceMs,
    // A source the sound server fills only once its block is rendered gives nothing for up to
    // two seconds: the recording begins with the first sound the host is given.
    waitsForInput: true,
    input: { pause: () => pauseHost(true), resume: () => pauseHost(false) },
    async finishTracks() {
      ended = true
      if (timer !== null) clearTimeout(timer)
      await taking
      try {
        mux(await stopHostMicrophone())
      } catch (error) {
        core.fail(asError(error))
      }
      await muxing
    },
  })
  const { recorder, muxer, reached, halt, began } = core
  const source = new EncodedAudioPacketSource('opus')
  try {
    muxer.output.addAudioTrack(source)
    await muxer.output.start()
  } catch (error) {
    await stopHostMicrophone().catch(() => {})
    throw error
  }

  const packetSeconds = microphone.frameSamples / microphone.sampleRate
  const decoderConfig = {
    codec: 'opus',
    sampleRate: microphone.sampleRate,
    numberOfChannels: microphone.channels,
    description: microphone.header,
  }
  let nextPacket = 0
  let muxing: Promise<void> = Promise.resolve()
  const mux = (taken: HostMicrophonePackets) => {
    // The host counts every packet it made: a gap would be sound gone missing.
    if (taken.first !== nextPacket) throw new Error('Part of the recording did not reach the page')
    if (taken.packets.length > 0) began()
    for (const bytes of taken.packets) {
      const index = nextPacket++
      const packet = new EncodedPacket(bytes, 'key', index * packetSeconds, packetSeconds)
      muxing = muxing.then(() => source.add(packet, index === 0 ? { decoderConfig } : undefined))
    }
    const recordedUs = nextPacket * packetSeconds * 1_000_000
    muxing = muxing.then(() => reached(recordedUs))
    if (taken.failure) throw new Error(taken.failure)
  }

  // One take at a time, each after the last has been muxed, so the packets stay in order.
  let taking: Promise<void> = Promise.resolve()
  let timer: ReturnType<typeof setTimeout> | null = null
  const takeSoon = () => {
    timer = setTimeout(() => {
      timer = null
      taking = takeHostMicrophonePackets()
        .then(mux)
        .then(() => muxing)
        .then(() => void (ended ? undefined : takeSoon()))
        .catch((error: unknown) => halt(asError(error)))
    }, takeEveryMs)
  }
  const pauseHost = (paused: boolean) =>
    void pauseHostMicrophone(paused).catch((error: unknown) => halt(asError(error)))

  takeSoon()
  return recorder
}
