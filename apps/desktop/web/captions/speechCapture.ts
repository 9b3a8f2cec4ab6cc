import { addWorkletModule, connectMonoWorklet } from '../core/audio'
import workletSource from './speechCapture.worklet.js?raw'

const speechCaptureProcessor = 'talvane-speech-capture'

export interface SpeechCapture {
  /** The rate the context runs at; the worklet resamples when it is not the speech rate. */
  readonly contextRate: number
  stop(): void
}

// A context at the speech rate when the platform offers one that can take the microphone
// (the host's does); otherwise one at the platform's own rate.
function openSource(stream: MediaStream, rate: number): { context: AudioContext; source: MediaStreamAudioSourceNode } {
  try {
    const context = new AudioContext({ sampleRate: rate })
    try {
      return { context, source: context.createMediaStreamSource(stream) }
    } catch {
      void context.close().catch(() => {})
    }
  } catch {
    // No context at that rate: resample below.
  }
  const context = new AudioContext()
  return { context, source: context.createMediaStreamSource(stream) }
}

/**
 * Takes the microphone as mono audio at `rate` and hands it on in frames of `frameSamples`
 * samples. Nothing is heard: the worklet's output goes nowhere audible.
 */
export async function startSpeechCapture(
  stream: MediaStream,
  rate: number,
  frameSamples: number,
  onFrame: (samples: Float32Array) => void,
): Promise<SpeechCapture> {
  const { context, source } = openSource(stream, rate)
  await addWorkletModule(context, workletSource)
  const { node, disconnect } = connectMonoWorklet(source, speechCaptureProcessor, { targetRate: rate, frameSamples })
  node.port.onmessage = (event: MessageEvent<Float32Array>) => onFrame(event.data)
  if (context.state === 'suspended') void context.resume().catch(() => {})
  return {
    contextRate: context.sampleRate,
    stop() {
      node.port.onmessage = null
      node.port.postMessage('stop')
      disconnect()
      // Closing finishes on its own; nobody waits for it.
      void context.close().catch(() => {})
    },
  }
}
