import { normalizeEmail } from '../../ui'
import { maxBulkInviteRows, type BulkInviteCandidate } from './bulkInviteRows'
import { readArchiveSize } from './archiveSize'
import { loadExcel } from './loadExcel'

/** Larger files are refused unread: the template with fifteen people is a few kilobytes. */
export const maxBulkInviteFileBytes = 1024 * 1024
/**
 * What a workbook may unpack to, checked against the archive's own directory before it is
 * inflated: a small file can hold a sheet of hundreds of megabytes.
 */
export const maxBulkInviteUnpackedBytes = 8 * 1024 * 1024
export const maxBulkInviteEntries = 500

export const bulkInviteColumns = { firstName: 'First Name', lastName: 'Last Name', email: 'Email Address' } as const

// A legacy .xls workbook is no zip archive, and the reader opens only .xlsx ones.
export function isSpreadsheetName(name: string): boolean {
  return /\.xlsx$/i.test(name)
}

export class BulkInviteFileTooLargeError extends Error {
  constructor(message: string) {
    super(message)
    this.name = 'BulkInviteFileTooLargeError'
  }
}

function checkArchiveSize(bytes: Uint8Array): void {
  const size = readArchiveSize(bytes)
  if (!size) throw new Error('The file is not an Excel workbook')
  if (size.entries > maxBulkInviteEntries)
    throw new BulkInviteFileTooLargeError(
      `The spreadsheet holds ${size.entries} parts; at most ${maxBulkInviteEntries} are read`,
    )
  if (size.unpackedBytes > maxBulkInviteUnpackedBytes)
    throw new BulkInviteFileTooLargeError(
      `The spreadsheet unpacks to ${size.unpackedBytes} bytes; at most ${maxBulkInviteUnpackedBytes} are read`,
    )
}

interface SheetCell {
  text: string
}
interface SheetRow {
  getCell(column: number): SheetCell
  eachCell(callback: (cell: SheetCell, column: number) => void): void
}

function isBlank(row: SheetRow): boolean {
  let blank = true
  row.eachCell((cell) => {
    if (cell.text.trim() !== '') blank = false
  })
  return blank
}

/**
 * The candidate rows of the first sheet: its first non-blank row names the columns, later
 * non-blank rows are people. Reads at most one row more than may be sent, so that too many
 * rows can be told apart from enough.
 */
export async function readBulkInviteFile(file: Blob): Promise<BulkInviteCandidate[]> {
  if (file.size > maxBulkInviteFileBytes)
    throw new BulkInviteFileTooLargeError(
      `The spreadsheet is ${file.size} bytes; at most ${maxBulkInviteFileBytes} are read`,
    )
  const buffer = await file.arrayBuffer()
  checkArchiveSize(new Uint8Array(buffer))
  const excel = await loadExcel()
  const workbook = new excel.Workbook()
  await workbook.xlsx.load(buffer)
  const sheet = workbook.worksheets[0]
  if (!sheet) throw new Error('No sheets found in the workbook')

  const rows: SheetRow[] = []
  sheet.eachRow((row) => {
    if (rows.length <= maxBulkInviteRows + 1 && !isBlank(row)) rows.push(row)
  })
  const [header, ...people] = rows
  if (!header) return []
  const columnOf = (name: string) => {
    let found = 0
    header.eachCell((cell, column) => {
      if (found === 0 && cell.text === name) found = column
    })
    return found
  }
  const columns = {
    firstName: columnOf(bulkInviteColumns.firstName),
    lastName: columnOf(bulkInviteColumns.lastName),
    email: columnOf(bulkInviteColumns.email),
  }
  const textAt = (row: SheetRow, column: number) => (column === 0 ? '' : row.getCell(column).text)
  return people.map((row, position) => ({
    rowIndex: position + 2,
    firstName: textAt(row, columns.firstName).trim(),
    lastName: textAt(row, columns.lastName).trim(),
    email: normalizeEmail(textAt(row, columns.email)),
  }))
}
