import { strToU8, unzipSync, zipSync, type Zippable } from 'fflate'
import { loadExcel } from './loadExcel'
import {
  BulkInviteFileTooLargeError,
  maxBulkInviteEntries,
  maxBulkInviteFileBytes,
  readBulkInviteFile,
} from './bulkInviteFile'
import { validateBulkInviteRows, type BulkInviteCandidate } from './bulkInviteRows'
import { buildBulkInviteTemplate } from './bulkInviteTemplate'
import { legacyWorkbook, spreadsheetFile, studentRows, templateHeader } from './testing'

const candidate = (rowIndex: number, firstName: string, lastName: string, email: string): BulkInviteCandidate => ({
  rowIndex,
  firstName,
  lastName,
  email,
})

describe('checking the rows', () => {
  it.each<[string, BulkInviteCandidate[], string[][]]>([
    ['a full row', [candidate(2, 'Ada', 'Lovelace', 'ada@example.com')], [[]]],
    ['missing names', [candidate(2, '', '', 'ada@example.com')], [['firstNameMissing', 'lastNameMissing']]],
    ['a bad address', [candidate(2, 'Ada', 'Lovelace', 'ada@example')], [['invalidEmail']]],
    ['no address', [candidate(2, 'Ada', 'Lovelace', '')], [['invalidEmail']]],
    [
      'the same address twice',
      [candidate(2, 'Ada', 'Lovelace', 'ada@example.com'), candidate(3, 'Ada', 'Again', 'ada@example.com')],
      [[], ['duplicateEmail']],
    ],
    [
      'a skipped row still claiming its address',
      [candidate(2, '', 'Lovelace', 'ada@example.com'), candidate(3, 'Ada', 'Lovelace', 'ada@example.com')],
      [['firstNameMissing'], ['duplicateEmail']],
    ],
  ])('%s', (_, rows, errors) => {
    expect(validateBulkInviteRows(rows).map((row) => row.errors)).toEqual(errors)
  })
})

describe('reading a spreadsheet', () => {
  it('reads the named columns of the first sheet, skipping blank rows and numbering the rest from 2', async () => {
    const file = await spreadsheetFile({
      Students: [
        ['Notes', ...templateHeader],
        ['x', '  Ada ', 'Lovelace', ' Ada.Lovelace @Example.COM '],
        [null],
        ['', '  ', ''],
        ['y', 'Grace', 'Hopper', 'grace@example.com'],
        [null, 'Alan', null, 42],
      ],
      Other: [templateHeader, ...studentRows(3)],
    })
    expect(await readBulkInviteFile(file)).toEqual([
      candidate(2, 'Ada', 'Lovelace', 'ada.lovelace@example.com'),
      candidate(3, 'Grace', 'Hopper', 'grace@example.com'),
      candidate(4, 'Alan', '', '42'),
    ])
  })

  it('finds no people under a header alone, whatever later sheets hold', async () => {
    const file = await spreadsheetFile({ Students: [templateHeader], More: [templateHeader, ...studentRows(2)] })
    expect(await readBulkInviteFile(file)).toEqual([])
  })

  it('knows the columns only by their exact names', async () => {
    const file = await spreadsheetFile({
      Students: [
        ['first name', 'last name', 'email address'],
        ['Ada', 'Lovelace', 'ada@example.com'],
      ],
    })
    const rows = validateBulkInviteRows(await readBulkInviteFile(file))
    expect(rows.map((row) => row.errors)).toEqual([['firstNameMissing', 'lastNameMissing', 'invalidEmail']])
  })

  it('reads one row past the limit and no further', async () => {
    const file = await spreadsheetFile({ Students: [templateHeader, ...studentRows(40)] })
    const rows = await readBulkInviteFile(file)
    expect(rows).toHaveLength(16)
    expect(rows.at(-1)?.email).toBe('p16@example.com')
  })

  it('refuses a file over the size limit unread and a file that is no workbook', async () => {
    await expect(
      readBulkInviteFile(new File([new Uint8Array(maxBulkInviteFileBytes + 1)], 'big.xlsx')),
    ).rejects.toThrow(/at most 1048576/)
    await expect(readBulkInviteFile(new File(['First Name,Last Name\n'], 'list.xlsx'))).rejects.toThrow()
  })

  // Real workbooks, repacked: one whose sheet unpacks to far more than its packed size, one of many parts.
  async function repacked(change: (parts: Zippable) => void): Promise<File> {
    const parts: Zippable = unzipSync(
      new Uint8Array(await (await spreadsheetFile({ S: [templateHeader] })).arrayBuffer()),
    )
    change(parts)
    return new File([zipSync(parts, { level: 9 })], 'bomb.xlsx')
  }

  it.each<[string, (parts: Zippable) => void, RegExp]>([
    [
      'a sheet that unpacks to 12 MB from a few kilobytes',
      (parts) => {
        const row = '<row><c t="inlineStr"><is><t>Ada</t></is></c></row>'
        parts['xl/worksheets/sheet1.xml'] = strToU8(
          `<worksheet><sheetData>${row.repeat(240_000)}</sheetData></worksheet>`,
        )
      },
      /unpacks to \d+ bytes/,
    ],
    [
      'more parts than any workbook has',
      (parts) => {
        for (let index = 0; index < maxBulkInviteEntries; index++) parts[`xl/extra/${index}.xml`] = strToU8('<x/>')
      },
      /holds \d+ parts/,
    ],
  ])('refuses %s before unpacking it', async (_, change, message) => {
    const file = await repacked(change)
    expect(file.size).toBeLessThan(maxBulkInviteFileBytes)
    await expect(readBulkInviteFile(file)).rejects.toThrow(message)
  })
})

describe('reading a legacy .xls workbook', () => {
  const xls = (bytes: Uint8Array<ArrayBuffer>, name = 'students.xls') => new File([bytes], name)

  it('reads the named columns of the first sheet: shared texts past one record, letters beyond Latin-1, numbers', async () => {
    expect(await readBulkInviteFile(xls(await legacyWorkbook('students.xls')))).toEqual([
      candidate(2, 'Ada', 'Lovelace', 'ada.lovelace@example.com'),
      candidate(3, 'Zoë', 'Łukasiewicz', 'zoe@example.com'),
      candidate(4, 'Grace', '3.25', '42'),
      candidate(5, '7', '8', '9'),
      candidate(6, 'Alan', '', 'alan@example.com'),
      ...studentRows(9).map(([first, last, email], index) => candidate(7 + index, first!, last!, email!)),
    ])
  })

  it('finds no people on an empty first sheet, whatever later sheets hold', async () => {
    expect(await readBulkInviteFile(xls(await legacyWorkbook('empty-first-sheet.xls')))).toEqual([])
  })

  it.each([4096, 10_000, 20_000])('refuses the workbook cut short after %i bytes', async (length) => {
    const whole = await legacyWorkbook('students.xls')
    const reading = readBulkInviteFile(xls(whole.slice(0, length)))
    await expect(reading).rejects.toThrow()
    await expect(reading).rejects.not.toBeInstanceOf(BulkInviteFileTooLargeError)
  })

  // The fixture's own structure, found as a reader would, so that one field can be changed.
  function layout(bytes: Uint8Array) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength)
    const sectorAt = (index: number) => (index + 1) * 512
    const directory = sectorAt(view.getUint32(48, true))
    const names = Array.from({ length: 4 }, (_, index) =>
      new TextDecoder('utf-16le').decode(bytes.subarray(directory + index * 128, directory + index * 128 + 16)),
    )
    const workbook = directory + names.findIndex((name) => name.startsWith('Workbook')) * 128
    const table = sectorAt(view.getUint32(76, true))
    return { view, workbook, table, sectorCount: bytes.length / 512 - 1 }
  }

  it.each<[string, (file: ReturnType<typeof layout>) => void, RegExp]>([
    [
      'a sheet stream that claims more than may be unpacked',
      ({ view, workbook }) => view.setUint32(workbook + 120, 64 * 1024 * 1024, true),
      /unpacks to 67108864 bytes/,
    ],
    [
      'a sheet stream that starts past the end of the file, where the table leads back to itself',
      ({ view, workbook, table, sectorCount }) => {
        const start = sectorCount + 100
        view.setUint32(workbook + 116, start, true)
        view.setUint32(table + (start % 128) * 4, start, true)
      },
      /cut short/,
    ],
    [
      'a sector chain that leads back to where it began',
      ({ view, workbook, table }) => {
        const start = view.getUint32(workbook + 116, true)
        view.setUint32(table + start * 4, start, true)
      },
      /Damaged sector chain/,
    ],
  ])('refuses %s before reading further', async (_, damage, message) => {
    const bytes = await legacyWorkbook('students.xls')
    damage(layout(bytes))
    await expect(readBulkInviteFile(xls(bytes))).rejects.toThrow(message)
  })
})

describe('the template', () => {
  it('is one sheet "Students" with the three headers and their widths', async () => {
    const template = await buildBulkInviteTemplate()
    expect(template.type).toBe('application/vnd.openxmlformats-officedocument.spreadsheetml.sheet')
    const excel = await loadExcel()
    const workbook = new excel.Workbook()
    await workbook.xlsx.load(await template.arrayBuffer())
    expect(workbook.worksheets.map((sheet) => sheet.name)).toEqual(['Students'])
    const sheet = workbook.worksheets[0]!
    expect(sheet.rowCount).toBe(1)
    expect([1, 2, 3].map((column) => sheet.getCell(1, column).text)).toEqual(templateHeader)
    expect(sheet.getCell(1, 4).text).toBe('')
    expect([1, 2, 3].map((column) => sheet.getColumn(column).width)).toEqual([16, 16, 28])
    expect(await readBulkInviteFile(new File([template], 'QV_BulkInvite_Template.xlsx'))).toEqual([])
  })
})
