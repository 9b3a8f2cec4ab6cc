// The screen recording's one audio track: the system's audio and the microphone summed at
// unit gain in one audio context, which the recorder reads too. No gain stage: each source
// reaches the mix as it is. Only the system side passes an analyser, which feeds its meter.

import { createMeterAnalyser } from '../engine/levelGraph'

/** The rate of the mix, which is the recorder's: Opus is made at 48 kHz. */
export const mixSampleRate = 48000

export interface AudioMix {
  readonly context: AudioContext
  /** Where the sources meet; the recorder taps its PCM here. */
  output: AudioNode
  /** The mix as a track, for a recorder that takes a stream (MediaRecorder in a browser). */
  track: MediaStreamTrack
  /** Set when system audio is in the mix. */
  systemAnalyser: AnalyserNode | null
  close(): Promise<void>
}

export interface AudioMixSources {
  /** The host's system audio as a node of the mix's context, or a browser share's audio. */
  system: AudioNode | MediaStream | null
  microphone: MediaStream | null
}

/** The context the mix and the system-audio bridge share. */
export function createMixContext(): AudioContext {
  const context = new AudioContext({ sampleRate: mixSampleRate })
  // A context made without a user's gesture may start suspended; it runs as soon as it may.
  if (context.state === 'suspended') void context.resume().catch(() => {})
  return context
}

const hasAudio = (stream: MediaStream | null): stream is MediaStream =>
  stream !== null && stream.getAudioTracks().length > 0

/**
 * Null when neither source is there (the context is closed then): the recording has video
 * only. Else the mix owns the context: closing the mix closes it.
 */
export function buildAudioMix(context: AudioContext, { system, microphone }: AudioMixSources): AudioMix | null {
  const systemNode: AudioNode | null =
    system instanceof MediaStream ? (hasAudio(system) ? context.createMediaStreamSource(system) : null) : system
  if (!systemNode && !hasAudio(microphone)) {
    void context.close().catch(() => {})
    return null
  }
  const output = context.createGain()
  const destination = context.createMediaStreamDestination()
  output.connect(destination)
  let systemAnalyser: AnalyserNode | null = null
  if (systemNode) {
    // The bridge's own output is its meter's analyser already.
    systemAnalyser = systemNode instanceof AnalyserNode ? systemNode : createMeterAnalyser(context)
    if (systemAnalyser !== systemNode) systemNode.connect(systemAnalyser)
    systemAnalyser.connect(output)
  }
  if (hasAudio(microphone)) context.createMediaStreamSource(microphone).connect(output)
  return {
    context,
    output,
    track: destination.stream.getAudioTracks()[0]!,
    systemAnalyser,
    async close() {
      if (context.state !== 'closed') await context.close().catch(() => {})
    },
  }
}
