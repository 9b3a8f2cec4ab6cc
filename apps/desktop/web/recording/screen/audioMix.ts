// The screen recording's one audio track: the system's audio and the microphone summed at
// unit gain into a media-stream destination. No gain stage: each source reaches the mix as
// it is. Only the system side passes an analyser, which feeds its meter.

export interface AudioMix {
  /** The mix's audio track, the recording's only one. */
  track: MediaStreamTrack
  /** Set when system audio is in the mix. */
  systemAnalyser: AnalyserNode | null
  close(): Promise<void>
}

export interface AudioMixSources {
  system: MediaStream | null
  microphone: MediaStream | null
}

/** Null when neither source is there: the recording then has video only, and no context is made. */
export function buildAudioMix({ system, microphone }: AudioMixSources, makeContext: () => AudioContext = () => new AudioContext()): AudioMix | null {
  const systemHasAudio = system !== null && system.getAudioTracks().length > 0
  const microphoneHasAudio = microphone !== null && microphone.getAudioTracks().length > 0
  if (!systemHasAudio && !microphoneHasAudio) return null
  const context = makeContext()
  const destination = context.createMediaStreamDestination()
  let systemAnalyser: AnalyserNode | null = null
  if (systemHasAudio) {
    systemAnalyser = context.createAnalyser()
    systemAnalyser.fftSize = 256
    systemAnalyser.smoothingTimeConstant = 0.85
    systemAnalyser.minDecibels = -80
    systemAnalyser.maxDecibels = -20
    context.createMediaStreamSource(system).connect(systemAnalyser)
    systemAnalyser.connect(destination)
  }
  if (microphoneHasAudio) context.createMediaStreamSource(microphone).connect(destination)
  const track = destination.stream.getAudioTracks()[0]!
  // A context made without a user's gesture may start suspended; it runs as soon as it may.
  if (context.state === 'suspended') void context.resume().catch(() => {})
  return {
    track,
    systemAnalyser,
    async close() {
      if (context.state !== 'closed') await context.close().catch(() => {})
    },
  }
}
