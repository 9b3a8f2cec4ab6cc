import workletSource from './pcmCapture.worklet.js?raw'
import { addWorkletModule, connectMonoWorklet } from '../../core/audio/workletModule'

export const pcmCaptureProcessor = 'talvane-pcm-capture'
// A fifth of a second a batch: each message from the audio thread costs WebKit a trip through
// its network process, and a chunk holds a second anyway.
export const pcmBatchesPerSecond = 5

export interface PcmCapture {
  readonly sampleRate: number
  pause(): void
  resume(): void
  /** Resolves after the last samples have been handed to `onSamples`. */
  stop(): Promise<void>
}

/**
 * Takes the audio as mono PCM through an AudioWorklet; nothing is heard. A stream is read on
 * an audio context of its own at `sampleRate`, closed at the stop; a node in the context it
 * belongs to (whose rate must then be `sampleRate`), which stays its owner's. With
 * `fromFirstSound`, the exact silence the input gives before its first sample is left out.
 */
export async function startPcmCapture(
  input: MediaStream | AudioNode,
  sampleRate: number,
  onSamples: (samples: Float32Array<ArrayBuffer>) => void,
  { fromFirstSound = false }: { fromFirstSound?: boolean } = {},
): Promise<PcmCapture> {
  const ownContext = input instanceof MediaStream
  const context = ownContext ? new AudioContext({ sampleRate }) : (input.context as AudioContext)
  if (context.sampleRate !== sampleRate)
    throw new Error(`The audio runs at ${context.sampleRate} Hz, not ${sampleRate} Hz`)
  await addWorkletModule(context, workletSource, ownContext)
  const source = input instanceof MediaStream ? context.createMediaStreamSource(input) : input
  const batchFrames = Math.round(sampleRate / pcmBatchesPerSecond)
  const { node, disconnect } = connectMonoWorklet(source, pcmCaptureProcessor, { batchFrames, fromFirstSound })

  let finished: (() => void) | null = null
  const stopped = new Promise<void>((resolve) => (finished = resolve))
  node.port.onmessage = (
    event: MessageEvent<{ type: 'pcm'; samples: Float32Array<ArrayBuffer> } | { type: 'stopped' }>,
  ) => {
    if (event.data.type === 'pcm') onSamples(event.data.samples)
    else finished?.()
  }
  // A context made without a user's gesture may start suspended; it runs as soon as it may.
  if (context.state === 'suspended') void context.resume().catch(() => {})

  return {
    sampleRate: context.sampleRate,
    pause: () => node.port.postMessage('pause'),
    resume: () => node.port.postMessage('resume'),
    async stop() {
      node.port.postMessage('stop')
      await stopped
      disconnect()
      if (ownContext) await context.close().catch(() => {})
    },
  }
}
