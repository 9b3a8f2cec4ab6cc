// Time for a change in one note editor to show in a second one through the collaboration
// server, against the same change between two bare shared documents on the same pages and
// server (the editor's own cost removed). Prints both medians of 100 and their ratio.
// usage: node bench/notes/change_latency.mjs BUILD_DIR [ROUNDS]
import { randomUUID } from 'node:crypto'
import { launchBrowser } from '../../apps/desktop/web/e2e/lib/browser.mjs'
import { startNotesStack } from '../../apps/desktop/web/e2e/lib/notes-stack.mjs'
import { findNativeBuildDir } from '../../apps/desktop/web/e2e/lib/talvane-server.mjs'
import { median } from '../lib/figures.mjs'

const rounds = Number(process.argv[3] ?? 100)
const nativeBuild = findNativeBuildDir()
if (!nativeBuild) {
  console.error('usage: node bench/notes/change_latency.mjs BUILD_DIR [ROUNDS]')
  process.exit(2)
}

const stack = await startNotesStack(nativeBuild)
const browsers = []
try {
  const account = await stack.signUp('bench@example.com')
  // Notes of a recording: the first user to open them holds them.
  const room = randomUUID()
  const pages = []
  for (let i = 0; i < 2; i += 1) {
    const browser = await launchBrowser()
    browsers.push(browser)
    const page = await browser.context.newPage()
    await page.goto(stack.pageUrl(account, room))
    await page.waitForFunction(
      () => document.querySelector('[data-testid="collab-status"]')?.getAttribute('data-status') === 'connected',
    )
    pages.push(page)
  }
  const [writer, reader] = pages

  // Each round: the reader is watching before the writer changes; it reports when it saw the change.
  async function measure(watch, change) {
    const samples = []
    for (let i = 0; i < rounds; i += 1) {
      const marker = `m${i}x`
      await reader.evaluate(`window.seen = (${watch.toString()})(${JSON.stringify(marker)}); undefined`)
      const started = await writer.evaluate(change, marker)
      samples.push((await reader.evaluate(() => window.seen)) - started)
    }
    return median(samples)
  }

  const editorMs = await measure(
    (marker) =>
      new Promise((resolve) => {
        const editor = window.noteEditor
        const look = () => {
          if (!editor.getText().includes(marker)) return
          editor.off('update', look)
          resolve(performance.timeOrigin + performance.now())
        }
        editor.on('update', look)
      }),
    (marker) => {
      const editor = window.noteEditor
      const at = performance.timeOrigin + performance.now()
      editor.commands.insertContentAt(editor.state.doc.content.size - 1, `${marker} `)
      return at
    },
  )

  const bareRoom = randomUUID()
  for (const page of pages)
    await page.evaluate(async (name) => {
      const bare = await window.openBareRoom(name)
      await bare.synced
      window.bareText = bare.text
    }, bareRoom)
  const bareMs = await measure(
    (marker) =>
      new Promise((resolve) => {
        const look = () => {
          if (!window.bareText.toString().includes(marker)) return
          window.bareText.unobserve(look)
          resolve(performance.timeOrigin + performance.now())
        }
        window.bareText.observe(look)
      }),
    (marker) => {
      const at = performance.timeOrigin + performance.now()
      window.bareText.insert(window.bareText.length, `${marker} `)
      return at
    },
  )

  console.log(`note change reaches the second editor: median ${editorMs.toFixed(1)} ms over ${rounds} changes`)
  console.log(`bare shared document, same pages and server: median ${bareMs.toFixed(1)} ms`)
  console.log(`ratio editor/bare: ${(editorMs / bareMs).toFixed(2)}`)
} finally {
  for (const browser of browsers) await browser.close()
  await stack.stop()
}
