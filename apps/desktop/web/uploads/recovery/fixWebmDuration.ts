import { createLogger } from '../../core/logger'

const log = createLogger('UploadRecoveryCache')

// EBML ids, written with their length marker.
const ebmlId = 0x1a45dfa3
const segmentId = 0x18538067
const infoId = 0x1549a966
const seekHeadId = 0x114d9b74
const clusterId = 0x1f43b675
const timecodeScaleId = 0x2ad7b1
const durationId = 0x4489

/** The Segment Info sits at the head of the file: more than this is never read. */
const headBytes = 64 * 1024

interface Vint {
  value: number
  length: number
  /** All data bits set: a size left open, as a recorder writing from front to back leaves it. */
  unknown: boolean
}

function readVint(bytes: Uint8Array, at: number, keepMarker: boolean): Vint {
  const first = bytes[at]
  if (first === undefined || first === 0) throw new Error('Not an EBML number')
  const length = Math.clz32(first) - 23
  if (at + length > bytes.length) throw new Error('The head ends inside an element')
  let value = keepMarker ? first : first & (0xff >> length)
  let allOnes = value === 0xff >> length
  for (let i = 1; i < length; i += 1) {
    const byte = bytes[at + i]!
    value = value * 256 + byte
    allOnes &&= byte === 0xff
  }
  return { value, length, unknown: !keepMarker && allOnes }
}

/** A size as an EBML number of `length` bytes, or null when it does not fit (all ones is kept for unknown). */
function sizeBytes(value: number, length: number): Uint8Array<ArrayBuffer> | null {
  if (value >= 2 ** (7 * length) - 1) return null
  const out = new Uint8Array(length)
  let rest = value
  for (let i = length - 1; i >= 0; i -= 1) {
    out[i] = rest % 256
    rest = Math.floor(rest / 256)
  }
  out[0]! |= 0x80 >> (length - 1)
  return out
}

function sizeOfAtLeast(value: number, length: number): Uint8Array<ArrayBuffer> {
  for (let width = length; width <= 8; width += 1) {
    const encoded = sizeBytes(value, width)
    if (encoded) return encoded
  }
  throw new Error('The size does not fit an EBML number')
}

interface Element {
  id: number
  start: number
  sizeAt: number
  size: Vint
  dataStart: number
  /** Where its data ends; the end of the head for a size left open. */
  end: number
}

function readElement(bytes: Uint8Array, at: number): Element {
  const id = readVint(bytes, at, true)
  const size = readVint(bytes, at + id.length, false)
  const dataStart = at + id.length + size.length
  return {
    id: id.value,
    start: at,
    sizeAt: at + id.length,
    size,
    dataStart,
    end: size.unknown ? bytes.length : dataStart + size.value,
  }
}

function float64Element(value: number): Uint8Array<ArrayBuffer> {
  const out = new Uint8Array(11)
  out.set([0x44, 0x89, 0x88])
  new DataView(out.buffer).setFloat64(3, value)
  return out
}

/**
 * The head with `durationMs` written into its Segment Info, or null when it needs none (it has a
 * positive one) or is not a WebM head this can mend. Everything after the Info stays byte for byte.
 */
function headWithDuration(bytes: Uint8Array, durationMs: number): Uint8Array<ArrayBuffer> | null {
  const header = readElement(bytes, 0)
  if (header.id !== ebmlId || header.size.unknown) return null
  const segment = readElement(bytes, header.end)
  if (segment.id !== segmentId) return null
  let info: Element | null = null
  for (let at = segment.dataStart; at < segment.end;) {
    const child = readElement(bytes, at)
    // Positions a seek head gives would move; a recorder's streamed file has none.
    if (child.id === seekHeadId || child.id === clusterId) return null
    if (child.id === infoId) {
      info = child
      break
    }
    if (child.size.unknown) return null
    at = child.end
  }
  if (!info || info.size.unknown || info.end > bytes.length) return null

  let scale = 1_000_000
  let duration: Element | null = null
  for (let at = info.dataStart; at < info.end;) {
    const child = readElement(bytes, at)
    if (child.id === timecodeScaleId)
      scale = bytes.subarray(child.dataStart, child.end).reduce((n, byte) => n * 256 + byte, 0)
    if (child.id === durationId) duration = child
    at = child.end
  }
  if (!(scale > 0)) return null
  const value = (durationMs * 1_000_000) / scale

  if (duration) {
    const view = new DataView(bytes.buffer, bytes.byteOffset + duration.dataStart, duration.size.value)
    const width = duration.size.value
    if (width !== 4 && width !== 8) return null
    const present = width === 8 ? view.getFloat64(0) : view.getFloat32(0)
    if (present > 0) return null
    const mended = bytes.slice()
    const at = new DataView(mended.buffer, duration.dataStart, width)
    if (width === 8) at.setFloat64(0, value)
    else at.setFloat32(0, value)
    return mended
  }

  const added = float64Element(value)
  const infoSize = sizeOfAtLeast(info.size.value + added.length, info.size.length)
  const grown = added.length + infoSize.length - info.size.length
  const segmentSize = segment.size.unknown ? null : sizeOfAtLeast(segment.size.value + grown, segment.size.length)
  const parts = [
    bytes.subarray(0, segment.sizeAt),
    segmentSize ?? bytes.subarray(segment.sizeAt, segment.dataStart),
    bytes.subarray(segment.dataStart, info.sizeAt),
    infoSize,
    bytes.subarray(info.dataStart, info.end),
    added,
    bytes.subarray(info.end),
  ]
  const out = new Uint8Array(parts.reduce((total, part) => total + part.length, 0))
  let at = 0
  for (const part of parts) {
    out.set(part, at)
    at += part.length
  }
  return out
}

/**
 * Writes the duration into a WebM head that lacks a positive one, in the units of its
 * timecode scale, whatever form its sizes take (a size left open included); a head that has
 * one, and any other blob, come back as they were. The result keeps the input's type, or is
 * "video/webm" for an untyped one (chunks joined from the recovery cache).
 */
export async function fixWebmDuration(blob: Blob, durationMs: number): Promise<Blob> {
  try {
    const headLength = Math.min(blob.size, headBytes)
    const head = new Uint8Array(await blob.slice(0, headLength).arrayBuffer())
    if (head.length < 4 || new DataView(head.buffer).getUint32(0) !== ebmlId) return blob
    const mended = headWithDuration(head, durationMs)
    if (!mended) return blob
    return new Blob([mended, blob.slice(headLength)], { type: blob.type || 'video/webm' })
  } catch (error) {
    log.warn('Failed to fix WebM duration, using original blob', error)
    return blob
  }
}
