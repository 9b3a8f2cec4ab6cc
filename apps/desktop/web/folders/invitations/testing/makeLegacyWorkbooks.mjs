// Writes the legacy (.xls) workbooks the bulk-invitation tests read: each made as an .xlsx
// from the template's header with exceljs, then saved as .xls by LibreOffice, a real writer.
// Run it again (node folders/invitations/testing/makeLegacyWorkbooks.mjs) after changing a sheet;
// it needs LibreOffice Calc (scripts/setup installs it).
import { execFileSync } from 'node:child_process'
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import ExcelJS from 'exceljs'

const here = dirname(fileURLToPath(import.meta.url))
const header = ['First Name', 'Last Name', 'Email Address', 'Notes']

// Long notes, each its own text, so that the shared strings run past one record into the next;
// some hold letters beyond Latin-1, which the file keeps as two bytes each.
const note = (row) => `${row % 2 ? 'Cours de biologie, groupe ' : 'Łódź, kurs biologii, grupa '}${row} `.repeat(20)

const workbooks = {
  'students.xls': {
    Students: [
      header,
      ['  Ada ', 'Lovelace', ' Ada.Lovelace @Example.COM ', note(2)],
      [],
      ['Zoë', 'Łukasiewicz', 'zoe@example.com', note(4)],
      ['Grace', 3.25, 42, note(5)],
      [7, 8, 9, note(6)],
      ['Alan', null, 'alan@example.com', note(7)],
      ...Array.from({ length: 9 }, (_, index) => [
        `First${index + 1}`,
        `Last${index + 1}`,
        `p${index + 1}@example.com`,
        note(8 + index),
      ]),
    ],
    Other: [header, ['Not', 'Read', 'not.read@example.com']],
  },
  'empty-first-sheet.xls': {
    Students: [],
    More: [header, ['Ada', 'Lovelace', 'ada@example.com']],
  },
}

const scratch = mkdtempSync(join(tmpdir(), 'talvane-xls-'))
try {
  for (const [name, sheets] of Object.entries(workbooks)) {
    const workbook = new ExcelJS.Workbook()
    for (const [sheetName, rows] of Object.entries(sheets)) {
      const sheet = workbook.addWorksheet(sheetName)
      rows.forEach((row, index) =>
        row.forEach((value, column) => {
          if (value !== null) sheet.getCell(index + 1, column + 1).value = value
        }),
      )
    }
    const xlsx = join(scratch, name.replace(/\.xls$/, '.xlsx'))
    writeFileSync(xlsx, Buffer.from(await workbook.xlsx.writeBuffer()))
    execFileSync(
      'soffice',
      [
        `-env:UserInstallation=file://${scratch}/profile`,
        '--headless',
        '--convert-to',
        'xls',
        '--outdir',
        scratch,
        xlsx,
      ],
      { stdio: 'ignore' },
    )
    copyFileSync(join(scratch, name), join(here, name))
  }
} finally {
  rmSync(scratch, { recursive: true, force: true })
}
