import { BufferTarget, EncodedAudioPacketSource, EncodedPacket, Output, WebMOutputFormat } from 'mediabunny'
import { fixWebmDuration } from './fixWebmDuration'

// EBML: an element is its id, its size as a variable-length number, then its bytes.
function element(id: number[], data: number[], size: number[] = [0x80 | data.length]): number[] {
  return [...id, ...size, ...data]
}
function float(value: number, width: 4 | 8 = 8): number[] {
  const view = new DataView(new ArrayBuffer(width))
  if (width === 8) view.setFloat64(0, value)
  else view.setFloat32(0, value)
  return [...new Uint8Array(view.buffer)]
}
const segmentId = [0x18, 0x53, 0x80, 0x67]
const infoId = [0x15, 0x49, 0xa9, 0x66]
const clusterId = [0x1f, 0x43, 0xb6, 0x75]
const ebmlHeader = element([0x1a, 0x45, 0xdf, 0xa3], element([0x42, 0x82], [...new TextEncoder().encode('webm')]))
const timecodeScale = (scale: number[] = [0x0f, 0x42, 0x40]) => element([0x2a, 0xd7, 0xb1], scale)
const durationOf = (value: number, width: 4 | 8 = 8) => element([0x44, 0x89], float(value, width))
// A cluster's bytes as a recorder leaves them: its size left open, a block inside.
const cluster = element(clusterId, element([0xe7], [0x00]).concat(element([0xa3], [0x81, 0, 0, 0x80, 1, 2, 3])), [0xff])
const unknownSize = { oneByte: [0xff], eightBytes: [0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff] }

/** A WebM head and a cluster: the Segment's size as given (or its length), the Info's children as given. */
function webm(info: number[], segmentSize?: number[]): Uint8Array<ArrayBuffer> {
  const body = [...element(infoId, info), ...cluster]
  return new Uint8Array([...ebmlHeader, ...element(segmentId, body, segmentSize ?? [0x40, body.length])])
}

/** The Duration the head holds, scaled to its timecode scale's units, and what follows the Info. */
async function read(blob: Blob) {
  const bytes = new Uint8Array(await blob.arrayBuffer())
  const find = (pattern: number[]) => bytes.findIndex((_, at) => pattern.every((byte, i) => bytes[at + i] === byte))
  const at = find([0x44, 0x89])
  const width = at < 0 ? 0 : bytes[at + 2]! & 0x7f
  const view = new DataView(bytes.buffer, at + 3, width)
  const duration = at < 0 ? null : width === 8 ? view.getFloat64(0) : view.getFloat32(0)
  return { duration, afterInfo: bytes.slice(find(clusterId)), bytes }
}

describe('fixWebmDuration', () => {
  it.each([
    ['a Segment of known size', undefined],
    ['a Segment of open size in one byte (our muxer)', unknownSize.oneByte],
    ['a Segment of open size in eight bytes (MediaRecorder)', unknownSize.eightBytes],
  ])('writes the duration into a head that has none: %s, leaving the clusters as they were', async (_, size) => {
    const original = webm(timecodeScale(), size)
    const fixed = await fixWebmDuration(new Blob([original], { type: 'audio/webm;codecs=opus' }), 65_000)
    const { duration, afterInfo, bytes } = await read(fixed)
    expect(duration).toBe(65_000)
    expect(fixed.type).toBe('audio/webm;codecs=opus')
    expect(afterInfo).toEqual((await read(new Blob([original]))).afterInfo)
    expect(bytes.length).toBe(original.length + 11)
    if (size === undefined)
      expect(bytes.subarray(ebmlHeader.length + 4, ebmlHeader.length + 6)).toEqual(
        new Uint8Array([0x40, original.length - ebmlHeader.length - 6 + 11]),
      )
  })

  it.each([
    ['a zero Duration of four bytes', [...timecodeScale(), ...durationOf(0, 4)], 3_000],
    ['a timecode scale of 100 µs', timecodeScale([0x01, 0x86, 0xa0]), 30_000],
  ])('mends %s in its own units, and calls untyped chunks video/webm', async (_, info, expected) => {
    const fixed = await fixWebmDuration(new Blob([webm(info, unknownSize.oneByte)]), 3_000)
    expect((await read(fixed)).duration).toBe(expected)
    expect(fixed.type).toBe('video/webm')
  })

  it('leaves a head with a duration, and bytes that are not WebM, as they were', async () => {
    const complete = new Blob([webm([...timecodeScale(), ...durationOf(12_000)])], { type: 'audio/webm' })
    expect(await fixWebmDuration(complete, 99_000)).toBe(complete)
    const wav = new Blob(['RIFF....WAVEfmt '], { type: 'audio/wav' })
    expect(await fixWebmDuration(wav, 1_000)).toBe(wav)
    const cut = new Blob([webm(timecodeScale()).slice(0, 26)], { type: 'audio/webm' })
    expect(await fixWebmDuration(cut, 1_000)).toBe(cut)
  })

  it('writes it into a WebM streamed from front to back, as our recorders write it', async () => {
    const target = new BufferTarget()
    const output = new Output({ format: new WebMOutputFormat({ appendOnly: true, minimumClusterDuration: 1 }), target })
    const source = new EncodedAudioPacketSource('opus')
    output.addAudioTrack(source)
    await output.start()
    const opusHead = new Uint8Array([...new TextEncoder().encode('OpusHead'), 1, 1, 0x38, 1, 0x80, 0xbb, 0, 0, 0, 0, 0])
    const decoderConfig = { codec: 'opus', numberOfChannels: 1, sampleRate: 48_000, description: opusHead }
    for (let i = 0; i < 150; i += 1)
      await source.add(
        new EncodedPacket(new Uint8Array([0xf8, 0xff, 0xfe]), 'key', i * 0.02, 0.02),
        i === 0 ? { decoderConfig } : undefined,
      )
    await output.finalize()
    const streamed = new Blob([target.buffer!], { type: 'audio/webm;codecs=opus' })
    const fixed = await fixWebmDuration(streamed, 3_000)
    const before = await read(streamed)
    const after = await read(fixed)
    expect(before.duration).toBeNull()
    expect(after.duration).toBe(3_000)
    expect(after.afterInfo).toEqual(before.afterInfo)
  })
})
