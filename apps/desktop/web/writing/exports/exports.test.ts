// The three exports of one note, checked by the tools a reader would open them with:
// LibreOffice for the DOCX, poppler for the PDF, bytes for the TXT.
import { execFile } from 'node:child_process'
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { Packer } from 'docx'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { notesDocument } from './exportNotesDocx'
import { createPdfBlob, mathAsLatexText, wrapImagesWithAltText } from './exportPdf'
import { transcriptText } from './exportTranscriptTxt'
import { fixtureNoteHtml } from './testing/fixtureNote'

const run = promisify(execFile)
let folder: string

beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), 'talvane-exports-'))
})
afterAll(async () => {
  await rm(folder, { recursive: true, force: true })
})

async function pdfText(path: string): Promise<string> {
  return (await run('pdftotext', ['-layout', path, '-'])).stdout
}

describe('the fixture note exported', () => {
  it('as DOCX opens in LibreOffice with its headings, formulas and alt text', async () => {
    const docx = join(folder, 'note.docx')
    await writeFile(docx, new Uint8Array(await (await Packer.toBlob(notesDocument(fixtureNoteHtml))).arrayBuffer()))
    await run(
      'soffice',
      [
        `-env:UserInstallation=file://${join(folder, 'profile')}`,
        '--headless',
        '--convert-to',
        'pdf',
        '--outdir',
        folder,
        docx,
      ],
      { timeout: 180_000 },
    )
    const text = await pdfText(join(folder, 'note.pdf'))
    for (const expected of [
      'Cell Biology Notes',
      'Membranes',
      'Transport',
      'Pumps',
      '$x^2$',
      '$$E = mc^2$$',
      '[Alt text]: A red membrane diagram',
      'A web link',
      'no link',
      'Step one',
      'const cell = 1',
      'Last line.',
    ]) {
      expect(text).toContain(expected)
    }
    // Each ordered list counts from one.
    expect(text).toMatch(/1\.\s+Again one/)
    expect(text).not.toContain('Remote picture')
    // LibreOffice's first start on a loaded machine can take minutes; the conversion's own limit rules.
  }, 240_000)

  it('as PDF carries its title, Roboto and Courier, and a drawn first page', async () => {
    const html = wrapImagesWithAltText(mathAsLatexText(fixtureNoteHtml))
    const blob = await createPdfBlob(html, 'Cell Biology Notes')
    expect(blob.type).toBe('application/pdf')
    const pdf = join(folder, 'built.pdf')
    await writeFile(pdf, new Uint8Array(await blob.arrayBuffer()))

    const info = (await run('pdfinfo', [pdf])).stdout
    expect(info).toMatch(/^Title:\s+Cell Biology Notes$/m)
    const fonts = (await run('pdffonts', [pdf])).stdout
    expect(fonts).toMatch(/Roboto/)
    expect(fonts).toMatch(/Courier/)
    const text = await pdfText(pdf)
    expect(text).toContain('$x^2$')
    expect(text).toContain('A red membrane diagram')
    expect(text).toContain('Remote picture')

    await run('pdftoppm', ['-f', '1', '-l', '1', '-r', '20', '-gray', pdf, join(folder, 'page')])
    const pgm = await readFile(join(folder, 'page-1.pgm'))
    // The header is three lines of text; every byte after it is one grey pixel.
    let newlines = 0
    let start = 0
    while (newlines < 3) if (pgm[start++] === 0x0a) newlines += 1
    const darkPixels = pgm.subarray(start).filter((value) => value < 128).length
    expect(darkPixels).toBeGreaterThan(50)
  })

  it('as TXT is exactly the expected text', () => {
    const title = '𝒞ell notes'
    const words = [
      { text: 'Hello', start: 0, end: 1, speaker_id: 'speaker_0' },
      { text: 'there.', start: 1, end: 2, speaker_id: 'speaker_0' },
      { text: 'Hi!', start: 2, end: 3, speaker_id: 'speaker_1' },
      { text: ' Back ', start: 3, end: 4, speaker_id: 'speaker_0' },
    ]
    // A non-BMP letter counts as two code units under the title.
    expect(transcriptText(words, title)).toBe(
      '𝒞ell notes\n===========\n\n\n[Speaker 1]\nHello there.\n[Speaker 2]\nHi!\n[Speaker 1]\nBack',
    )
    expect(
      transcriptText(
        [
          { text: 'one', start: 0, end: 1 },
          { text: 'two', start: 1, end: 2 },
        ],
        'Plain',
      ),
    ).toBe('Plain\n=====\n\none two')
    expect(transcriptText([{ text: 'x', start: 0, end: 1, speaker_id: 2 }], '')).toBe('\n\n\n\n[Speaker 3]\nx')
  })
})
