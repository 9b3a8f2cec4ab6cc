// Exports saved from the real desktop host under Xvfb: the host's own GTK save dialog opens
// with the cleaned name, the person sends it into Documents, and the scoped write puts the
// file there. The TXT holds its exact bytes, the DOCX is a Word document, and a title with
// control characters lands as a clean file name.
import assert from 'node:assert/strict'
import { readdir, readFile } from 'node:fs/promises'
import { join } from 'node:path'
import { strFromU8, unzipSync } from 'fflate'
import { createChecks } from './lib/checks.mjs'
import {
  addDocumentsFolder,
  createHostSandbox,
  evalInWindow,
  hostBuildDir,
  insideXvfb,
  pressWhenShown,
  startHost,
  waitForMainPage,
  waitUntil,
} from './lib/desktop-host.mjs'
import { buildPageScript } from './lib/page-script.mjs'

const words = [
  { text: 'Cells', start: 0, end: 0.4, speaker_id: 0 },
  { text: ' divide ', start: 0.4, end: 0.9, speaker_id: 0 },
  { text: 'Yes', start: 1.2, end: 1.5, speaker_id: 'speaker_1' },
  { text: '🧬', start: 1.5, end: 1.8, speaker_id: 'speaker_1' },
]
const transcriptTitle = 'Cell Biology 🧬'
const expectedTranscript = `${transcriptTitle}\n${'='.repeat(15)}\n\n\n[Speaker 1]\nCells divide\n[Speaker 2]\nYes 🧬`

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = hostBuildDir('export-desktop')
  const { check, finish } = createChecks('export-desktop')
  const harness = await buildPageScript('export-harness/harness.ts')
  const sandbox = await createHostSandbox()
  const documents = await addDocumentsFolder(sandbox)
  const host = startHost(nativeBuild, sandbox)
  const inMain = (body) => evalInWindow(sandbox, body)

  // The export waits in the host's save dialog; the person puts the folder in front of the
  // name it offers and then presses Enter (`type` takes every word after it as text).
  const saveIntoDocuments = async (startExport) => {
    assert.equal(await inMain(`return window.exportHarness.${startExport}`), true)
    await pressWhenShown(nativeBuild, 'Save File', ['key', 'Home', 'type', '--delay', '10', `${documents}/`])
    await pressWhenShown(nativeBuild, 'Save File', ['key', 'Return'])
    const outcome = await waitUntil('the export to finish', async () => {
      const now = await inMain('return window.exportHarness.outcome()')
      return now.state === 'running' ? null : now
    })
    assert.deepEqual(outcome, { state: 'saved' })
  }

  try {
    await waitForMainPage(sandbox)
    await inMain(`${harness}\nreturn true`)

    await check('a transcript saved as TXT lands in Documents with its exact bytes', async () => {
      await saveIntoDocuments(`transcriptTxt(${JSON.stringify(words)}, ${JSON.stringify(transcriptTitle)})`)
      const saved = await readFile(join(documents, `${transcriptTitle}.txt`))
      assert.deepEqual(saved, Buffer.from(expectedTranscript, 'utf8'))
    })

    await check('a note titled with control characters is saved as a clean DOCX name, a Word document', async () => {
      await saveIntoDocuments(`fixtureNoteDocx(${JSON.stringify('Week\u00071\nnotes')})`)
      assert.deepEqual((await readdir(documents)).sort(), [`${transcriptTitle}.txt`, 'Week1notes.docx'])
      const docx = new Uint8Array(await readFile(join(documents, 'Week1notes.docx')))
      const parts = unzipSync(docx)
      assert.ok(parts['word/document.xml'], `a Word document (parts: ${Object.keys(parts).join(', ')})`)
      assert.match(strFromU8(parts['word/document.xml']), /Cell Biology Notes/)
    })
  } finally {
    await host.stop()
    await sandbox.remove()
  }
  finish()
}
