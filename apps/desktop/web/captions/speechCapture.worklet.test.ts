import workletSource from './speechCapture.worklet.js?raw'

interface Processor {
  port: { onmessage: ((event: { data: unknown }) => void) | null; postMessage: (data: unknown) => void }
  process(inputs: Float32Array[][]): boolean
}

// The worklet's own code, run outside an audio thread: its scope's globals given by the test.
function loadProcessor(contextRate: number, targetRate: number, frameSamples: number) {
  let Processor: (new (options: unknown) => Processor) | undefined
  const frames: Float32Array[] = []
  class AudioWorkletProcessor {
    port = { onmessage: null, postMessage: (data: unknown) => frames.push(data as Float32Array) }
  }
  new Function('AudioWorkletProcessor', 'registerProcessor', 'sampleRate', workletSource)(
    AudioWorkletProcessor,
    (_name: string, processorClass: new (options: unknown) => Processor) => (Processor = processorClass),
    contextRate,
  )
  if (!Processor) throw new Error('the worklet registered no processor')
  return { processor: new Processor({ processorOptions: { targetRate, frameSamples } }), frames }
}

function feedSine(processor: Processor, rate: number, hz: number, seconds: number) {
  const quantum = 128
  const total = Math.round(rate * seconds)
  for (let offset = 0; offset < total; offset += quantum) {
    const block = new Float32Array(quantum)
    for (let index = 0; index < quantum; index += 1)
      block[index] = 0.5 * Math.sin((2 * Math.PI * hz * (offset + index)) / rate)
    processor.process([[block]])
  }
}

function risingCrossings(samples: Float32Array): number {
  let count = 0
  for (let index = 1; index < samples.length; index += 1)
    if ((samples[index - 1] ?? 0) < 0 && (samples[index] ?? 0) >= 0) count += 1
  return count
}

describe('the speech capture worklet', () => {
  it.each([16000, 48000, 44100])(
    'from a context at %d Hz: frames of 4,096 samples at 16 kHz, the tone kept',
    (contextRate) => {
      const { processor, frames } = loadProcessor(contextRate, 16000, 4096)
      feedSine(processor, contextRate, 440, 2.1)
      // 2.1 s at 16 kHz is 33,600 samples: eight whole frames.
      expect(frames).toHaveLength(8)
      expect(frames.every((frame) => frame.length === 4096)).toBe(true)
      // 4,096 samples at 16 kHz are 256 ms: a 440 Hz tone crosses zero upwards about 113 times.
      expect(Math.abs(risingCrossings(frames[3]!) - 112.6)).toBeLessThanOrEqual(2)
    },
  )

  it('a stop ends processing', () => {
    const { processor, frames } = loadProcessor(16000, 16000, 4)
    processor.port.onmessage?.({ data: 'stop' })
    expect(processor.process([[new Float32Array(128)]])).toBe(false)
    expect(frames).toHaveLength(0)
  })
})
