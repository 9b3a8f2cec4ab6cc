// A three-page lecture as a DOCX, and the PDF LibreOffice makes of it, for slide journeys.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { readFile, writeFile } from 'node:fs/promises'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { Document, Packer, PageBreak, Paragraph } from 'docx'

export const lectureTopics = ['Cells', 'Tissues', 'Organs']

/** Writes "Week 3.docx" and "Week 3.pdf" into `dir`; returns their paths. */
export async function makeLectureFiles(dir) {
  const docxPath = join(dir, 'Week 3.docx')
  const lecture = new Document({
    sections: [
      {
        children: lectureTopics.flatMap((topic, index) => [
          ...(index > 0 ? [new Paragraph({ children: [new PageBreak()] })] : []),
          new Paragraph(`Lecture page ${index + 1}: ${topic}`),
        ]),
      },
    ],
  })
  await writeFile(docxPath, await Packer.toBuffer(lecture))
  // A profile of its own, so that a LibreOffice already running elsewhere is not asked instead.
  const profile = `-env:UserInstallation=file://${join(dir, 'lo-profile')}`
  await promisify(execFile)('soffice', ['--headless', profile, '--convert-to', 'pdf', '--outdir', dir, docxPath])
  const pdfPath = join(dir, 'Week 3.pdf')
  assert.equal((await readFile(pdfPath)).subarray(0, 5).toString(), '%PDF-', 'LibreOffice made a PDF')
  return { docxPath, pdfPath }
}
