import { createSystemAudioQueue, deinterleave, jitterBufferMs } from './systemAudioQueue'

const counting = (from: number, length: number) => Float32Array.from({ length }, (_, i) => from + i)

describe('system-audio queue', () => {
  it("takes whole blocks in arrival order, keeps a part array's tail, and waits with silence when short", () => {
    const queue = createSystemAudioQueue(48000, 2, 4096)
    const block = new Float32Array(8192)
    queue.push(counting(0, 8000))
    block.fill(7)
    expect(queue.take(block)).toBe(false)
    expect(block.every((sample) => sample === 0)).toBe(true)
    expect(queue.size()).toBe(8000)
    queue.push(counting(8000, 960))
    expect(queue.take(block)).toBe(true)
    expect(block).toEqual(counting(0, 8192))
    expect(queue.size()).toBe(768)

    queue.clear()
    for (const from of [0, 3000, 6000]) queue.push(counting(from, 3000))
    expect(queue.take(block)).toBe(true)
    expect(block).toEqual(counting(0, 8192))
    expect(queue.size()).toBe(808)
    queue.push(counting(9000, 8192))
    expect(queue.take(block)).toBe(true)
    expect(block[0]).toBe(8192) // the tail of the third array comes first
  })

  it('holds at most the jitter buffer: the oldest whole frames go, the newest stay', () => {
    const rate = 48000
    const channels = 2
    const queue = createSystemAudioQueue(rate, channels, 4096)
    const capacity = ((rate * jitterBufferMs) / 1000) * channels
    // A second of audio arrives while nothing pulls.
    for (let at = 0; at < rate * channels; at += 960) queue.push(counting(at, 960))
    expect(queue.size()).toBe(capacity)
    const block = new Float32Array(4096 * channels)
    expect(queue.take(block)).toBe(true)
    expect(block[0]).toBe(rate * channels - capacity)
    expect(block[0]! % channels).toBe(0) // channels still in step
  })

  it('always has room for one block, whatever the rate', () => {
    const queue = createSystemAudioQueue(8000, 1, 4096)
    queue.push(counting(0, 4096))
    expect(queue.take(new Float32Array(4096))).toBe(true)
  })

  it.each([
    [1, [[0, 1, 2, 3]]],
    [
      2,
      [
        [0, 2],
        [1, 3],
      ],
    ],
    [
      6,
      [
        [0, 6],
        [1, 7],
        [2, 8],
        [3, 9],
        [4, 10],
        [5, 11],
      ],
    ],
  ])('deinterleaves %i channels, each taking every n-th sample', (channels, expected) => {
    const frames = expected[0]!.length
    const outputs = Array.from({ length: channels }, () => new Float32Array(frames))
    deinterleave(counting(0, channels * frames), outputs)
    expect(outputs.map((out) => [...out])).toEqual(expected)
  })
})
