import workletSource from './feedAudio.worklet.js?raw'
import { readFeedPacket, readFeedText } from './feedFrames'

interface Processor {
  port: { onmessage: ((event: { data: unknown }) => void) | null }
  process(inputs: Float32Array[][], outputs: Float32Array[][]): boolean
}

// The worklet's own code, run outside an audio thread: its scope's globals given by the test.
function loadProcessor(contextRate: number, feedRate: number): Processor {
  let Processor: (new (options: unknown) => Processor) | undefined
  class AudioWorkletProcessor {
    port = { onmessage: null }
  }
  new Function('AudioWorkletProcessor', 'registerProcessor', 'sampleRate', workletSource)(
    AudioWorkletProcessor,
    (_name: string, processorClass: new (options: unknown) => Processor) => (Processor = processorClass),
    contextRate,
  )
  if (!Processor) throw new Error('the worklet registered no processor')
  return new Processor({ processorOptions: { feedRate } })
}

const send = (processor: Processor, samples: Float32Array) => processor.port.onmessage?.({ data: samples })
const ramp = (from: number, count: number) =>
  Float32Array.from({ length: count }, (_, index) => (from + index) / 100_000)

// Pulls `blocks` render quanta of 128 samples and returns them as one list.
function pull(processor: Processor, blocks: number): number[] {
  const out: number[] = []
  for (let block = 0; block < blocks; block += 1) {
    const channel = new Float32Array(128)
    processor.process([], [[channel]])
    out.push(...channel)
  }
  return out
}

describe('the preview sound worklet', () => {
  it('waits for a fifth of a second of sound, then plays it in order', () => {
    const processor = loadProcessor(16000, 16000)
    send(processor, ramp(1, 1600))
    expect(pull(processor, 1).every((value) => value === 0)).toBe(true)
    send(processor, ramp(1601, 1600))
    const played = pull(processor, 2)
    expect(played[0]).toBeCloseTo(1 / 100_000, 7)
    expect(played[255]).toBeCloseTo(256 / 100_000, 7)
  })

  it('plays the feed at three times the rate in a 48 kHz context, in between samples interpolated', () => {
    const processor = loadProcessor(48000, 16000)
    send(processor, ramp(0, 3200))
    const played = pull(processor, 3)
    expect(played.slice(0, 4).map((value) => Math.round(value * 300_000))).toEqual([0, 1, 2, 3])
    expect(played[383]).toBeCloseTo(127.666 / 100_000, 7)
  })

  it('goes quiet when the feed runs dry, and waits for a fifth of a second again', () => {
    const processor = loadProcessor(16000, 16000)
    send(processor, ramp(1, 3200))
    pull(processor, 25)
    expect(pull(processor, 1).every((value) => value === 0)).toBe(true)
    send(processor, ramp(5000, 1600))
    expect(pull(processor, 1).every((value) => value === 0)).toBe(true)
    send(processor, ramp(6600, 1600))
    // The last sample before the pause was held back to interpolate from; it comes first.
    const played = pull(processor, 1)
    expect(played[0]).toBeCloseTo(3200 / 100_000, 7)
    expect(played[1]).toBeCloseTo(5000 / 100_000, 7)
  })

  it('drops the oldest sound beyond a second queued, keeping the newest fifth of a second', () => {
    const processor = loadProcessor(16000, 16000)
    for (let chunk = 0; chunk < 11; chunk += 1) send(processor, ramp(chunk * 1600, 1600))
    // 17,600 samples arrived: past 16,000 the queue is cut to the newest 3,200.
    expect(pull(processor, 1)[0]).toBeCloseTo(14_400 / 100_000, 7)
  })
})

describe('the preview feed frames', () => {
  const frame = (kind: number, payload: number[]) => new Uint8Array([kind, 1, 2, 3, 4, 5, 6, 7, 8, ...payload]).buffer

  it.each([
    ['a picture', frame(1, [0xff, 0xd8, 0xff]), { kind: 'picture', bytes: [0xff, 0xd8, 0xff] }],
    ['sound', frame(2, [0x00, 0x40, 0x00, 0xc0, 0xff, 0x7f]), { kind: 'sound', samples: [0.5, -0.5, 32767 / 32768] }],
    ['a kind not known', frame(3, [1, 2]), null],
    ['a frame shorter than its header', new Uint8Array([1, 0, 0]).buffer, null],
  ])('%s', (_, buffer, expected) => {
    const packet = readFeedPacket(buffer)
    if (expected === null) return expect(packet).toBeNull()
    if (packet?.kind === 'picture') return expect({ kind: packet.kind, bytes: [...packet.jpeg] }).toEqual(expected)
    expect({ kind: packet?.kind, samples: packet?.kind === 'sound' ? [...packet.samples] : [] }).toEqual(expected)
  })

  it.each([
    [
      'the opening frame',
      {
        type: 'ready',
        roomName: 'podium:p',
        expiresAt: 1,
        video: { codec: 'image/jpeg', width: 640, height: 360, framesPerSecond: 15 },
        audio: { format: 'pcm-s16le', sampleRate: 16000, channels: 1, samplesPerMessage: 1600 },
      },
      'ready',
    ],
    ['a renewed token', { type: 'token', viewerToken: 't', expiresAt: 2 }, 'token'],
    ['sound in a format not known', { type: 'ready', roomName: 'r', video: {}, audio: { format: 'opus' } }, null],
    ['another kind', { type: 'hello' }, null],
  ])('%s', (_, value, type) => {
    expect(readFeedText(JSON.stringify(value))?.type ?? null).toBe(type)
  })

  it('ignores text that is not JSON', () => {
    expect(readFeedText('{not json')).toBeNull()
  })
})
