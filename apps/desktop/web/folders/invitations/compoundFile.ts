// Reads one stream of a compound file (the container of legacy Office documents): the header,
// the sector tables and the directory, each chain followed at most once through each sector, so
// that a damaged or hostile file ends in an error after work in proportion to its size.

const signature = [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1]
const headerLength = 512
const headerTableEntries = 109
const directoryEntryLength = 128
const miniSectorLength = 64
const lastRegularSector = 0xfffffffa
const endOfChain = 0xfffffffe
const noEntry = 0xffffffff
const streamEntry = 2
const rootEntry = 5

export class CompoundFileError extends Error {
  constructor(message: string) {
    super(message)
    this.name = 'CompoundFileError'
  }
}

/** Whether the bytes begin as a compound file does. */
export function isCompoundFile(bytes: Uint8Array): boolean {
  return bytes.length >= signature.length && signature.every((byte, index) => bytes[index] === byte)
}

export interface CompoundStream {
  /** The stream's size as the directory declares it, checked before anything is read. */
  declaredSize: number
  read: () => Uint8Array
}

/**
 * The stream called `name` (compared without regard to case, as the format does) among the
 * entries at the top of the file, or null when there is none. Throws a CompoundFileError when
 * the file is not one or is damaged.
 */
export function findCompoundStream(bytes: Uint8Array, name: string): CompoundStream | null {
  if (!isCompoundFile(bytes) || bytes.length < headerLength) throw new CompoundFileError('Not a compound file')
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength)
  const u16 = (at: number) => view.getUint16(at, true)
  const u32 = (at: number) => view.getUint32(at, true)

  const major = u16(26)
  const shift = u16(30)
  if (!((major === 3 && shift === 9) || (major === 4 && shift === 12)) || u16(32) !== 6)
    throw new CompoundFileError('Unknown compound file version')
  const sectorLength = 1 << shift
  const sectorCount = Math.floor((bytes.length - sectorLength) / sectorLength) + 1
  const miniCutoff = u32(56)
  if (bytes.length <= sectorLength || miniCutoff !== 4096) throw new CompoundFileError('Damaged compound file header')

  const sector = (index: number): Uint8Array => {
    const start = (index + 1) * sectorLength
    if (index > lastRegularSector || start + sectorLength > bytes.length)
      throw new CompoundFileError('The file is cut short')
    return bytes.subarray(start, start + sectorLength)
  }
  const entriesPerSector = sectorLength / 4
  const entryOf = (table: Uint8Array, index: number) =>
    new DataView(table.buffer, table.byteOffset + index * 4, 4).getUint32(0, true)

  // The sectors that hold the allocation table: 109 in the header, the rest in a chain of its own.
  const tableSectors: number[] = []
  const tableSectorCount = u32(44)
  if (tableSectorCount > sectorCount) throw new CompoundFileError('Damaged allocation table')
  for (let index = 0; index < headerTableEntries && tableSectors.length < tableSectorCount; index++)
    tableSectors.push(u32(76 + index * 4))
  const seenMore = new Set<number>()
  for (let next = u32(68); tableSectors.length < tableSectorCount;) {
    if (next > lastRegularSector || seenMore.has(next)) throw new CompoundFileError('Damaged allocation table')
    seenMore.add(next)
    const more = sector(next)
    for (let index = 0; index < entriesPerSector - 1 && tableSectors.length < tableSectorCount; index++)
      tableSectors.push(entryOf(more, index))
    next = entryOf(more, entriesPerSector - 1)
  }
  const tables = tableSectors.map((index) => sector(index))
  const nextSector = (index: number): number => {
    const table = tables[Math.floor(index / entriesPerSector)]
    if (!table) throw new CompoundFileError('Damaged allocation table')
    return entryOf(table, index % entriesPerSector)
  }

  // A chain of sectors, each at most once; `wanted` bytes when the length is known.
  const readChain = (
    start: number,
    wanted: number | null,
    unitLength: number,
    unit: (index: number) => Uint8Array,
    next: (index: number) => number,
  ): Uint8Array => {
    const parts: Uint8Array[] = []
    const seen = new Set<number>()
    let length = 0
    for (let index = start; wanted === null || length < wanted; index = next(index)) {
      if (index === endOfChain && wanted === null) break
      if (index > lastRegularSector || seen.has(index)) throw new CompoundFileError('Damaged sector chain')
      seen.add(index)
      parts.push(unit(index))
      length += unitLength
    }
    const whole = new Uint8Array(length)
    let at = 0
    for (const part of parts) {
      whole.set(part, at)
      at += part.length
    }
    return wanted === null ? whole : whole.subarray(0, wanted)
  }
  const regular = (start: number, wanted: number | null) => readChain(start, wanted, sectorLength, sector, nextSector)

  const directory = regular(u32(48), null)
  const entryCount = Math.floor(directory.length / directoryEntryLength)
  const entryView = new DataView(directory.buffer, directory.byteOffset, directory.byteLength)
  const entry = (index: number) => {
    if (index >= entryCount) throw new CompoundFileError('Damaged directory')
    const at = index * directoryEntryLength
    const nameLength = Math.min(entryView.getUint16(at + 64, true), 64)
    const name = new TextDecoder('utf-16le').decode(directory.subarray(at, at + Math.max(0, nameLength - 2)))
    return {
      name,
      type: directory[at + 66],
      left: entryView.getUint32(at + 68, true),
      right: entryView.getUint32(at + 72, true),
      child: entryView.getUint32(at + 76, true),
      start: entryView.getUint32(at + 116, true),
      // Version 3 files may leave rubbish in the upper half of the size.
      size: major === 3 ? entryView.getUint32(at + 120, true) : Number(entryView.getBigUint64(at + 120, true)),
    }
  }
  const root = entry(0)
  if (root.type !== rootEntry) throw new CompoundFileError('Damaged directory')

  // The entries at the top are a tree of siblings under the root's child.
  const wantedName = name.toLowerCase()
  const seenEntries = new Set<number>()
  const pending = [root.child]
  let found: ReturnType<typeof entry> | null = null
  while (pending.length > 0 && !found) {
    const index = pending.pop()!
    if (index === noEntry) continue
    if (seenEntries.has(index)) throw new CompoundFileError('Damaged directory')
    seenEntries.add(index)
    const sibling = entry(index)
    if (sibling.type === streamEntry && sibling.name.toLowerCase() === wantedName) found = sibling
    pending.push(sibling.left, sibling.right)
  }
  if (!found) return null
  const stream = found

  return {
    declaredSize: stream.size,
    read: () => {
      if (stream.size > (sectorCount + 1) * sectorLength) throw new CompoundFileError('The file is cut short')
      if (stream.size >= miniCutoff) return regular(stream.start, stream.size)
      // Small streams live in the root's own stream, in sectors of 64 bytes with a table of their own.
      if (stream.size === 0) return new Uint8Array(0)
      const miniStream = regular(root.start, root.size)
      const miniTableStart = u32(60)
      const miniTable = miniTableStart === endOfChain ? new Uint8Array(0) : regular(miniTableStart, null)
      const miniSector = (index: number) => {
        const start = index * miniSectorLength
        if (start + miniSectorLength > miniStream.length) throw new CompoundFileError('The file is cut short')
        return miniStream.subarray(start, start + miniSectorLength)
      }
      const nextMini = (index: number) => {
        if ((index + 1) * 4 > miniTable.length) throw new CompoundFileError('Damaged allocation table')
        return entryOf(miniTable, index)
      }
      return readChain(stream.start, stream.size, miniSectorLength, miniSector, nextMini)
    },
  }
}
