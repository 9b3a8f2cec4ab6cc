import { normalizeEmail } from '../../ui'
import { maxBulkInviteRows, type BulkInviteCandidate } from './bulkInviteRows'
import { readArchiveSize } from './archiveSize'
import { findCompoundStream, isCompoundFile } from './compoundFile'
import { readFirstLegacySheet, type SheetRows } from './legacyWorkbook'
import { loadExcel } from './loadExcel'

/** Larger files are refused unread: the template with fifteen people is a few kilobytes. */
export const maxBulkInviteFileBytes = 1024 * 1024
/**
 * What a workbook may unpack to, checked against the archive's own directory before it is
 * inflated: a small file can hold a sheet of hundreds of megabytes. A legacy workbook's sheets
 * are stored as they are, so its stream is checked against the same bound.
 */
export const maxBulkInviteUnpackedBytes = 8 * 1024 * 1024
export const maxBulkInviteEntries = 500

export const bulkInviteColumns = { firstName: 'First Name', lastName: 'Last Name', email: 'Email Address' } as const

export function isSpreadsheetName(name: string): boolean {
  return /\.xlsx?$/i.test(name)
}

export class BulkInviteFileTooLargeError extends Error {
  constructor(message: string) {
    super(message)
    this.name = 'BulkInviteFileTooLargeError'
  }
}

const unpackedTooLarge = (bytes: number) =>
  new BulkInviteFileTooLargeError(
    `The spreadsheet unpacks to ${bytes} bytes; at most ${maxBulkInviteUnpackedBytes} are read`,
  )

// An .xlsx workbook: a zip archive, read by exceljs once its directory shows it small enough.
async function workbookRows(bytes: Uint8Array<ArrayBuffer>): Promise<SheetRows> {
  const size = readArchiveSize(bytes)
  if (!size) throw new Error('The file is not an Excel workbook')
  if (size.entries > maxBulkInviteEntries)
    throw new BulkInviteFileTooLargeError(
      `The spreadsheet holds ${size.entries} parts; at most ${maxBulkInviteEntries} are read`,
    )
  if (size.unpackedBytes > maxBulkInviteUnpackedBytes) throw unpackedTooLarge(size.unpackedBytes)
  const excel = await loadExcel()
  const workbook = new excel.Workbook()
  await workbook.xlsx.load(bytes.buffer)
  const sheet = workbook.worksheets[0]
  if (!sheet) throw new Error('No sheets found in the workbook')
  const rows: Map<number, string>[] = []
  sheet.eachRow((row) => {
    const cells = new Map<number, string>()
    row.eachCell((cell, column) => cells.set(column, cell.text))
    rows.push(cells)
  })
  return rows
}

// A legacy .xls workbook: a compound file whose "Workbook" stream holds the sheets.
function legacyWorkbookRows(bytes: Uint8Array): SheetRows {
  const stream = findCompoundStream(bytes, 'Workbook')
  if (!stream) throw new Error('The file is not an Excel workbook')
  if (stream.declaredSize > maxBulkInviteUnpackedBytes) throw unpackedTooLarge(stream.declaredSize)
  return readFirstLegacySheet(stream.read())
}

const isBlank = (row: ReadonlyMap<number, string>) => [...row.values()].every((text) => text.trim() === '')

/**
 * The candidate rows of the first sheet of an .xlsx or .xls workbook, told apart by their
 * content: its first non-blank row names the columns, later non-blank rows are people. Keeps at
 * most one row more than may be sent, so that too many rows can be told apart from enough.
 */
export async function readBulkInviteFile(file: Blob): Promise<BulkInviteCandidate[]> {
  if (file.size > maxBulkInviteFileBytes)
    throw new BulkInviteFileTooLargeError(
      `The spreadsheet is ${file.size} bytes; at most ${maxBulkInviteFileBytes} are read`,
    )
  const bytes = new Uint8Array(await file.arrayBuffer())
  const rows = isCompoundFile(bytes) ? legacyWorkbookRows(bytes) : await workbookRows(bytes)
  const [header, ...people] = rows.filter((row) => !isBlank(row)).slice(0, maxBulkInviteRows + 2)
  if (!header) return []
  // The first column, from the left, whose header is exactly the name.
  const columnOf = (name: string) => [...header].find(([, text]) => text === name)?.[0]
  const columns = {
    firstName: columnOf(bulkInviteColumns.firstName),
    lastName: columnOf(bulkInviteColumns.lastName),
    email: columnOf(bulkInviteColumns.email),
  }
  const textAt = (row: ReadonlyMap<number, string>, column: number | undefined) =>
    column === undefined ? '' : (row.get(column) ?? '')
  return people.map((row, position) => ({
    rowIndex: position + 2,
    firstName: textAt(row, columns.firstName).trim(),
    lastName: textAt(row, columns.lastName).trim(),
    email: normalizeEmail(textAt(row, columns.email)),
  }))
}
