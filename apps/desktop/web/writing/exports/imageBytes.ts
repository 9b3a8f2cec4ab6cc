export type DocxImageType = 'png' | 'jpg' | 'gif' | 'bmp'

export interface ImageFacts {
  type: DocxImageType
  width: number
  height: number
}

const startsWith = (bytes: Uint8Array, signature: number[]) => signature.every((byte, i) => bytes[i] === byte)
const bigEndian16 = (bytes: Uint8Array, at: number) => ((bytes[at] ?? 0) << 8) | (bytes[at + 1] ?? 0)
const littleEndian16 = (bytes: Uint8Array, at: number) => (bytes[at] ?? 0) | ((bytes[at + 1] ?? 0) << 8)
const bigEndian32 = (bytes: Uint8Array, at: number) => bigEndian16(bytes, at) * 65536 + bigEndian16(bytes, at + 2)
const littleEndian32 = (bytes: Uint8Array, at: number) =>
  littleEndian16(bytes, at) + littleEndian16(bytes, at + 2) * 65536

/** A JPEG's size from its first frame header. */
function jpegSize(bytes: Uint8Array): { width: number; height: number } | null {
  let at = 2
  while (at + 9 < bytes.length) {
    if (bytes[at] !== 0xff) return null
    const marker = bytes[at + 1] ?? 0
    const length = bigEndian16(bytes, at + 2)
    const isFrame = marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker)
    if (isFrame) return { height: bigEndian16(bytes, at + 5), width: bigEndian16(bytes, at + 7) }
    at += 2 + length
  }
  return null
}

/** The type and pixel size of an image from its own bytes, whatever its data URL claims; null when unknown. */
export function imageFacts(bytes: Uint8Array): ImageFacts | null {
  if (startsWith(bytes, [0x89, 0x50, 0x4e, 0x47]) && bytes.length >= 24)
    return { type: 'png', width: bigEndian32(bytes, 16), height: bigEndian32(bytes, 20) }
  if (startsWith(bytes, [0xff, 0xd8, 0xff])) {
    const size = jpegSize(bytes)
    return size ? { type: 'jpg', ...size } : null
  }
  if (startsWith(bytes, [0x47, 0x49, 0x46, 0x38]) && bytes.length >= 10)
    return { type: 'gif', width: littleEndian16(bytes, 6), height: littleEndian16(bytes, 8) }
  if (startsWith(bytes, [0x42, 0x4d]) && bytes.length >= 26)
    return { type: 'bmp', width: littleEndian32(bytes, 18), height: Math.abs(littleEndian32(bytes, 22) | 0) }
  return null
}

/** A size inside the box, keeping the image's proportions and never enlarging it. */
export function fitInside(width: number, height: number, boxWidth = 400, boxHeight = 300) {
  if (width <= 0 || height <= 0) return { width: boxWidth, height: boxHeight }
  const scale = Math.min(1, boxWidth / width, boxHeight / height)
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) }
}

/** The bytes of a Base64 data URL (the text after its first comma). */
export function dataUrlBytes(src: string): Uint8Array {
  const comma = src.indexOf(',')
  if (comma === -1) throw new Error('not a data URL')
  return Uint8Array.from(atob(src.slice(comma + 1)), (c) => c.charCodeAt(0))
}
