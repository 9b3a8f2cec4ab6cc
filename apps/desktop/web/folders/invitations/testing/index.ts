import { readFile } from 'node:fs/promises'
import { loadExcel } from '../loadExcel'

/** The bytes of a legacy workbook saved by LibreOffice (see makeLegacyWorkbooks.mjs). */
export async function legacyWorkbook(name: 'students.xls' | 'empty-first-sheet.xls'): Promise<Uint8Array<ArrayBuffer>> {
  return new Uint8Array(await readFile(new URL(name, import.meta.url)))
}

/** An .xlsx file of the given sheets, each a list of rows (null leaves a row blank). */
export async function spreadsheetFile(
  sheets: Record<string, (string | number | null)[][]>,
  name = 'students.xlsx',
): Promise<File> {
  const excel = await loadExcel()
  const workbook = new excel.Workbook()
  for (const [sheetName, rows] of Object.entries(sheets)) {
    const sheet = workbook.addWorksheet(sheetName)
    rows.forEach((row, index) => {
      row.forEach((value, column) => {
        if (value !== null) sheet.getCell(index + 1, column + 1).value = value
      })
    })
  }
  const bytes = await workbook.xlsx.writeBuffer()
  return new File([bytes], name, { type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' })
}

export const templateHeader = ['First Name', 'Last Name', 'Email Address']

export function studentRows(count: number, from = 1): string[][] {
  return Array.from({ length: count }, (_, index) => [
    `First${from + index}`,
    `Last${from + index}`,
    `p${from + index}@example.com`,
  ])
}
