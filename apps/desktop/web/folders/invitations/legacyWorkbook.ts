// The cells of a legacy Excel workbook's first worksheet, read from its "Workbook" stream
// (BIFF8): the shared strings, and the cells that hold text or numbers. Formulas, dates'
// formats and everything else a sheet may hold are not read.

/** A sheet's non-empty rows in order, each its cells' texts by column number in order. */
export type SheetRows = ReadonlyMap<number, string>[]

export class LegacyWorkbookError extends Error {
  constructor(message: string) {
    super(message)
    this.name = 'LegacyWorkbookError'
  }
}

const record = {
  bof: 0x0809,
  eof: 0x000a,
  filePass: 0x002f,
  boundSheet: 0x0085,
  sharedStrings: 0x00fc,
  continued: 0x003c,
  labelShared: 0x00fd,
  label: 0x0204,
  number: 0x0203,
  rk: 0x027e,
  multipleRk: 0x00bd,
} as const
const biff8 = 0x0600
const globalsKind = 0x0005
const worksheetKind = 0x0010
const worksheetSheet = 0

interface BiffRecord {
  type: number
  data: Uint8Array
}

function* recordsFrom(stream: Uint8Array, offset: number): Generator<BiffRecord> {
  const view = new DataView(stream.buffer, stream.byteOffset, stream.byteLength)
  for (let at = offset; at + 4 <= stream.length;) {
    const type = view.getUint16(at, true)
    const length = view.getUint16(at + 2, true)
    if (at + 4 + length > stream.length) throw new LegacyWorkbookError('The workbook is cut short')
    yield { type, data: stream.subarray(at + 4, at + 4 + length) }
    at += 4 + length
  }
}

const viewOf = (data: Uint8Array) => new DataView(data.buffer, data.byteOffset, data.byteLength)
const latin1 = (bytes: Uint8Array) => {
  let text = ''
  for (const byte of bytes) text += String.fromCharCode(byte)
  return text
}
const utf16 = new TextDecoder('utf-16le')

/**
 * Reads across a record and the CONTINUE records after it. Where a string's characters go on
 * in the next record, that record begins with a new flags byte saying how they are stored.
 */
class ContinuedReader {
  private part = 0
  private at = 0
  constructor(private readonly parts: Uint8Array[]) {}

  private current(): Uint8Array {
    while (this.part < this.parts.length && this.at >= this.parts[this.part]!.length) {
      this.part += 1
      this.at = 0
    }
    const part = this.parts[this.part]
    if (!part) throw new LegacyWorkbookError('The shared strings are cut short')
    return part
  }
  u8(): number {
    return this.current()[this.at++]!
  }
  u16(): number {
    return this.u8() | (this.u8() << 8)
  }
  u32(): number {
    return (this.u16() | (this.u16() << 16)) >>> 0
  }
  skip(count: number): void {
    for (let left = count; left > 0;) {
      const part = this.current()
      const taken = Math.min(left, part.length - this.at)
      this.at += taken
      left -= taken
    }
  }
  characters(count: number, twoBytes: boolean): string {
    let text = ''
    let wide = twoBytes
    for (let left = count; left > 0;) {
      let part = this.parts[this.part]
      if (!part || this.at >= part.length) {
        this.part += 1
        this.at = 0
        part = this.parts[this.part]
        if (!part || part.length === 0) throw new LegacyWorkbookError('The shared strings are cut short')
        wide = (part[this.at++]! & 0x01) === 0x01
      }
      const size = wide ? 2 : 1
      const taken = Math.min(left, Math.floor((part.length - this.at) / size))
      if (taken === 0) throw new LegacyWorkbookError('A shared string is damaged')
      const bytes = part.subarray(this.at, this.at + taken * size)
      text += wide ? utf16.decode(bytes) : latin1(bytes)
      this.at += taken * size
      left -= taken
    }
    return text
  }
}

function sharedStrings(parts: Uint8Array[]): string[] {
  const reader = new ContinuedReader(parts)
  reader.u32() // references to strings in the workbook
  const unique = reader.u32()
  const strings: string[] = []
  for (let index = 0; index < unique; index++) {
    const length = reader.u16()
    const flags = reader.u8()
    const runs = flags & 0x08 ? reader.u16() : 0
    const phonetic = flags & 0x04 ? reader.u32() : 0
    strings.push(reader.characters(length, (flags & 0x01) === 0x01))
    reader.skip(runs * 4 + phonetic)
  }
  return strings
}

// A cell's text in a LABEL record: a length, a flags byte and the characters in one piece.
function unicodeString(data: Uint8Array, offset: number): string {
  if (offset + 3 > data.length) throw new LegacyWorkbookError('A cell is damaged')
  const view = viewOf(data)
  const length = view.getUint16(offset, true)
  const wide = (data[offset + 2]! & 0x01) === 0x01
  const end = offset + 3 + length * (wide ? 2 : 1)
  if (end > data.length) throw new LegacyWorkbookError('A cell is damaged')
  const bytes = data.subarray(offset + 3, end)
  return wide ? utf16.decode(bytes) : latin1(bytes)
}

// A number packed in 30 bits: an integer, or the upper bits of a double; either perhaps ×100.
function rkNumber(rk: number): number {
  let value: number
  if (rk & 0x02) value = (rk | 0) >> 2
  else {
    const bytes = new DataView(new ArrayBuffer(8))
    bytes.setUint32(4, rk & 0xfffffffc, true)
    value = bytes.getFloat64(0, true)
  }
  return rk & 0x01 ? value / 100 : value
}

// Numbers as a cell shows them without a format of its own.
const numberText = (value: number) => String(value)

function expectBof(data: Uint8Array | undefined, kind: number): void {
  if (!data || data.length < 4) throw new LegacyWorkbookError('Not a workbook stream')
  const view = viewOf(data)
  if (view.getUint16(0, true) !== biff8) throw new LegacyWorkbookError('Only Excel 97 and later workbooks are read')
  if (view.getUint16(2, true) !== kind) throw new LegacyWorkbookError('Not a workbook stream')
}

/** The first worksheet's rows; throws when the stream holds no worksheet or is damaged. */
export function readFirstLegacySheet(stream: Uint8Array): SheetRows {
  const globals = recordsFrom(stream, 0)
  const first = globals.next()
  if (first.done || first.value.type !== record.bof) throw new LegacyWorkbookError('Not a workbook stream')
  expectBof(first.value.data, globalsKind)

  let sheetOffset: number | null = null
  const stringParts: Uint8Array[] = []
  let previous = -1
  let globalsEnded = false
  for (const { type, data } of globals) {
    if (type === record.eof) {
      globalsEnded = true
      break
    }
    if (type === record.filePass) throw new LegacyWorkbookError('The workbook is protected by a password')
    if (type === record.boundSheet && sheetOffset === null && data.length >= 6 && data[5] === worksheetSheet)
      sheetOffset = viewOf(data).getUint32(0, true)
    if (type === record.sharedStrings && stringParts.length === 0) stringParts.push(data)
    else if (type === record.continued && previous === record.sharedStrings) stringParts.push(data)
    if (type !== record.continued) previous = type
  }
  if (!globalsEnded) throw new LegacyWorkbookError('The workbook is cut short')
  if (sheetOffset === null) throw new LegacyWorkbookError('No sheets found in the workbook')
  const strings = stringParts.length > 0 ? sharedStrings(stringParts) : []

  const rows = new Map<number, Map<number, string>>()
  const put = (row: number, column: number, text: string) => {
    let cells = rows.get(row)
    if (!cells) rows.set(row, (cells = new Map()))
    cells.set(column, text)
  }
  const sheet = recordsFrom(stream, sheetOffset)
  const bof = sheet.next()
  if (bof.done || bof.value.type !== record.bof) throw new LegacyWorkbookError('Damaged sheet')
  expectBof(bof.value.data, worksheetKind)
  // A chart inside the sheet is a stream of its own, BOF to EOF, within the sheet's.
  let depth = 1
  for (const { type, data } of sheet) {
    if (type === record.bof) depth += 1
    if (type === record.eof) depth -= 1
    if (depth === 0) break
    if (depth > 1 || type === record.eof) continue
    const view = viewOf(data)
    const at = (length: number) => {
      if (data.length < length) throw new LegacyWorkbookError('A cell is damaged')
      return [view.getUint16(0, true), view.getUint16(2, true)] as const
    }
    if (type === record.labelShared) {
      const [row, column] = at(10)
      put(row, column, strings[view.getUint32(6, true)] ?? '')
    } else if (type === record.label) {
      const [row, column] = at(9)
      put(row, column, unicodeString(data, 6))
    } else if (type === record.number) {
      const [row, column] = at(14)
      put(row, column, numberText(view.getFloat64(6, true)))
    } else if (type === record.rk) {
      const [row, column] = at(10)
      put(row, column, numberText(rkNumber(view.getUint32(6, true))))
    } else if (type === record.multipleRk) {
      const [row, firstColumn] = at(6)
      const count = Math.floor((data.length - 6) / 6)
      for (let index = 0; index < count; index++)
        put(row, firstColumn + index, numberText(rkNumber(view.getUint32(4 + index * 6 + 2, true))))
    }
  }
  if (depth > 0) throw new LegacyWorkbookError('The workbook is cut short')
  return [...rows.entries()]
    .sort(([a], [b]) => a - b)
    .map(([, cells]) => new Map([...cells.entries()].sort(([a], [b]) => a - b)))
}
