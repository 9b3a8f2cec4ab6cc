import { fixWebmDuration } from './fixWebmDuration'

// EBML: an element is its id, its size as a variable-length number, then its bytes.
function element(id: number[], data: number[]): number[] {
  return [...id, 0x80 | data.length, ...data]
}
function float64(value: number): number[] {
  const view = new DataView(new ArrayBuffer(8))
  view.setFloat64(0, value)
  return [...new Uint8Array(view.buffer)]
}
const ebmlHeader = element([0x1a, 0x45, 0xdf, 0xa3], element([0x42, 0x82], [...new TextEncoder().encode('webm')]))
const timecodeScale = element([0x2a, 0xd7, 0xb1], [0x0f, 0x42, 0x40])

/** A WebM head as a streamed recording leaves it: no duration, unless one is given. */
function webmHead(durationMs?: number): Uint8Array<ArrayBuffer> {
  const info = element(
    [0x15, 0x49, 0xa9, 0x66],
    [...timecodeScale, ...(durationMs === undefined ? [] : element([0x44, 0x89], float64(durationMs)))],
  )
  return new Uint8Array([...ebmlHeader, ...element([0x18, 0x53, 0x80, 0x67], info)])
}

async function durationIn(blob: Blob): Promise<number | null> {
  const bytes = new Uint8Array(await blob.arrayBuffer())
  for (let at = 0; at + 11 <= bytes.length; at += 1) {
    if (bytes[at] === 0x44 && bytes[at + 1] === 0x89 && bytes[at + 2] === 0x88)
      return new DataView(bytes.buffer, at + 3, 8).getFloat64(0)
  }
  return null
}

describe('fixWebmDuration', () => {
  it('writes the duration into a head that has none, keeping the type or calling it video/webm', async () => {
    const typed = await fixWebmDuration(new Blob([webmHead()], { type: 'audio/webm;codecs=opus' }), 65_000)
    expect(await durationIn(typed)).toBe(65_000)
    expect(typed.type).toBe('audio/webm;codecs=opus')
    const joinedChunks = await fixWebmDuration(new Blob([webmHead()]), 3_000)
    expect(await durationIn(joinedChunks)).toBe(3_000)
    expect(joinedChunks.type).toBe('video/webm')
  })

  it('leaves a head with a duration, and bytes that are not WebM, as they were', async () => {
    const complete = new Blob([webmHead(12_000)], { type: 'audio/webm' })
    expect(await fixWebmDuration(complete, 99_000)).toBe(complete)
    const wav = new Blob(['RIFF....WAVEfmt '], { type: 'audio/wav' })
    expect(await fixWebmDuration(wav, 1_000)).toBe(wav)
  })
})
