/** What a zip archive's central directory says it unpacks to, read before anything is inflated. */
export interface ArchiveSize {
  entries: number
  unpackedBytes: number
}

const endOfDirectorySignature = 0x06054b50
const directoryEntrySignature = 0x02014b50
const endOfDirectoryLength = 22
const directoryEntryLength = 46
// Zip64 marks its sizes and counts with all ones and keeps the real ones elsewhere; such an
// archive is far beyond anything read here, so the markers count as too large.
const zip64Count = 0xffff
const zip64Size = 0xffffffff

/** The declared entry count and total unpacked size, or null when the bytes are no zip archive. */
export function readArchiveSize(bytes: Uint8Array): ArchiveSize | null {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength)
  // The end record sits at the very end, after a comment of at most 65,535 bytes.
  const lowest = Math.max(0, bytes.length - endOfDirectoryLength - 0xffff)
  let end = -1
  for (let at = bytes.length - endOfDirectoryLength; at >= lowest; at--) {
    if (view.getUint32(at, true) === endOfDirectorySignature) {
      end = at
      break
    }
  }
  if (end < 0) return null
  const entries = view.getUint16(end + 10, true)
  const directoryOffset = view.getUint32(end + 16, true)
  if (entries === zip64Count || directoryOffset === zip64Size) return { entries: Infinity, unpackedBytes: Infinity }

  let unpackedBytes = 0
  let at = directoryOffset
  for (let entry = 0; entry < entries; entry++) {
    if (at + directoryEntryLength > end || view.getUint32(at, true) !== directoryEntrySignature) return null
    const unpacked = view.getUint32(at + 24, true)
    if (unpacked === zip64Size) return { entries, unpackedBytes: Infinity }
    unpackedBytes += unpacked
    at +=
      directoryEntryLength +
      view.getUint16(at + 28, true) +
      view.getUint16(at + 30, true) +
      view.getUint16(at + 32, true)
  }
  return { entries, unpackedBytes }
}
