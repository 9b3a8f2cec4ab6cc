import { EncodedAudioPacketSource, EncodedPacket } from 'mediabunny'
import {
  pauseHostMicrophone,
  startHostMicrophone,
  stopHostMicrophone,
  takeHostMicrophonePackets,
  type HostMicrophonePackets,
} from '../../core/host'
import { isDesktop } from '../../core/platform'
import { createChunkDelivery } from './chunkDelivery'
import { defaultTimesliceMs, type ChunkRecorder, type ChunkRecorderOptions } from './chunkRecorder'
import { webmOpusType } from './mediaRecorderBackend'
import { createRecordingClock } from './recordingClock'
import { createRecorderSurface } from './recorderSurface'
import { createSliceTimer } from './sliceTimer'
import { createWebmChunkMuxer } from './webmChunkMuxer'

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
  const muxer = createWebmChunkMuxer()
  const source = new EncodedAudioPacketSource('opus')
  try {
    muxer.output.addAudioTrack(source)
    await muxer.output.start()
  } catch (error) {
    await stopHostMicrophone().catch(() => {})
    throw error
  }

  const clock = createRecordingClock()
  let failure: Error | null = null
  let stopping: Promise<void> | null = null
  let ended = false

  const emit = () => {
    const pieces = muxer.take()
    if (pieces) delivery.deliver(new Blob(pieces as BlobPart[], { type: webmOpusType }))
  }
  const haltWith = (error: Error) => {
    failure ??= error
    void stop()
  }
  const delivery = createChunkDelivery(options.onChunk, haltWith)
  const slices = createSliceTimer((options.timesliceMs ?? defaultTimesliceMs) * 1000, emit)

  const { recorder, setState } = createRecorderSurface({
    mimeType: webmOpusType,
    clock,
    input: { pause: () => pauseHost(true), resume: () => pauseHost(false) },
    stop,
    failure: () => failure,
  })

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
    for (const bytes of taken.packets) {
      const index = nextPacket++
      const packet = new EncodedPacket(bytes, 'key', index * packetSeconds, packetSeconds)
      muxing = muxing.then(() => source.add(packet, index === 0 ? { decoderConfig } : undefined))
    }
    const recordedUs = nextPacket * packetSeconds * 1_000_000
    muxing = muxing.then(() => slices.reached(recordedUs))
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
        .catch((error: unknown) => haltWith(error instanceof Error ? error : new Error(String(error))))
    }, takeEveryMs)
  }
  takeSoon()
  clock.run()

  const pauseHost = (paused: boolean) =>
    void pauseHostMicrophone(paused).catch((error: unknown) =>
      haltWith(error instanceof Error ? error : new Error(String(error))),
    )

  function stop(): Promise<void> {
    stopping ??= (async () => {
      ended = true
      clock.hold()
      if (timer !== null) clearTimeout(timer)
      await taking
      try {
        mux(await stopHostMicrophone())
      } catch (error) {
        failure ??= error instanceof Error ? error : new Error(String(error))
      }
      const unfinished = await muxer.finish(() => muxing)
      failure ??= unfinished
      emit()
      setState('inactive')
      await delivery.settled()
    })()
    return stopping
  }

  return recorder
}
