// The small graph behind the level meter: the microphone through a band-pass filter into an
// analyser that is connected to nothing further, so nothing is played back. The recorder
// takes the microphone stream itself, never this filtered signal.

export interface LevelGraph {
  context: AudioContext
  analyser: AnalyserNode
  /** Unhooks the nodes; the context stays for whoever holds it. */
  disconnect(): void
}

/** The analyser every level meter reads: 128 bins between -80 and -20 dB, smoothed. */
export function createMeterAnalyser(context: BaseAudioContext): AnalyserNode {
  const analyser = context.createAnalyser()
  analyser.fftSize = 256
  analyser.smoothingTimeConstant = 0.85
  analyser.minDecibels = -80
  analyser.maxDecibels = -20
  return analyser
}

export function buildLevelGraph(stream: MediaStream, context: AudioContext = new AudioContext()): LevelGraph {
  const source = context.createMediaStreamSource(stream)
  const filter = context.createBiquadFilter()
  filter.type = 'bandpass'
  filter.frequency.value = 1000
  filter.Q.value = 0.5
  const analyser = createMeterAnalyser(context)
  source.connect(filter)
  filter.connect(analyser)
  return {
    context,
    analyser,
    disconnect() {
      source.disconnect()
      filter.disconnect()
    },
  }
}
