// The note editor in Debian's Chromium, two browser contexts on one note through the real
// collaboration server and the local server's document tokens: typing converges, two users'
// carets show their two names in two colours, a refused
// token shows the note offline, an edit made while the collaboration server is down survives
// its restart, one made offline survives its page being closed and opened again, formulas
// render with KaTeX, a pasted javascript: link stays text, and an image without a
// description is what the submission check counts.
import assert from 'node:assert/strict'
import { randomUUID } from 'node:crypto'
import { rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { launchBrowser } from './lib/browser.mjs'
import { artefactPath } from './lib/artefacts.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { startNotesStack } from './lib/notes-stack.mjs'
import { findNativeBuildDir } from './lib/talvane-server.mjs'

const nativeBuild = findNativeBuildDir()
if (!nativeBuild) {
  console.error('notes: no talvane-server found (pass the CMake build folder or set TALVANE_BUILD_DIR)')
  process.exit(1)
}

const { check, finish } = createChecks('notes')
const stack = await startNotesStack(nativeBuild)
const { server } = stack
const browsers = []

/**
 * The editor on a room, signed in as the account: in a fresh browser (its own profile), or in the one given.
 * @param {{ email: string, name: string }} account
 * @param {string} room
 * @param {{ editable?: boolean, browser?: Awaited<ReturnType<typeof launchBrowser>>, name?: string }} [options]
 */
async function openNote(account, room, { editable = true, browser: given, name } = {}) {
  const browser = given ?? (await launchBrowser())
  if (!given) browsers.push(browser)
  const page = await browser.context.newPage()
  const errors = []
  page.on('pageerror', (error) => errors.push(error.message))
  await page.goto(
    stack.pageUrl(account, room, { ...(editable ? {} : { editable: 'false' }), ...(name ? { name } : {}) }),
  )
  await page.locator('[data-testid="note-editor"][data-state="ready"]').waitFor()
  return { page, errors, browser }
}

/**
 * Waits until the page's device copies hold every change made so far: a read of their stores
 * starts only once the writes begun before it have finished, on any connection.
 */
const deviceCopiesStored = (page) =>
  page.evaluate(async () => {
    const request = (asked) =>
      new Promise((resolve, reject) => {
        asked.onsuccess = () => resolve(asked.result)
        asked.onerror = () => reject(asked.error)
      })
    const names = (await indexedDB.databases()).map(({ name }) => name).filter((name) => name?.startsWith('talvane-'))
    for (const name of names) {
      const database = await request(indexedDB.open(name))
      try {
        if (database.objectStoreNames.contains('updates'))
          await request(database.transaction('updates', 'readonly').objectStore('updates').count())
      } finally {
        database.close()
      }
    }
    return names.length
  })

const text = (page) => page.evaluate(() => window.noteEditor?.getText() ?? '')
const status = (page) => page.getAttribute('[data-testid="collab-status"]', 'data-status')
const waitForStatus = (page, wanted) => waitUntil(`status ${wanted}`, async () => (await status(page)) === wanted)

/** The caret of the other client on the page: the name at it, its colour, the label's width. */
async function otherCaret(page) {
  const caret = page.locator('.collaboration-carets__caret').first()
  await caret.waitFor()
  return caret.evaluate((element) => ({
    name: element.textContent,
    colour: getComputedStyle(element).borderLeftColor,
    shown: element.querySelector('.collaboration-carets__label')?.getBoundingClientRect().width ?? 0,
  }))
}

async function typeAtEnd(page, words) {
  await page.evaluate(() => window.noteEditor.commands.focus('end'))
  // The editor takes the focus on the next frame.
  await waitUntil('the editor focused', () => page.evaluate(() => window.noteEditor.isFocused))
  await page.keyboard.type(words)
}

try {
  const owner = await stack.signUp('owner@example.com')
  const stranger = await stack.signUp('stranger@example.com')
  const created = await fetch(`${server.url}/self/sessions`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', authorization: `Bearer ${owner.token}` },
    body: JSON.stringify({ title: 'Cell biology' }),
  }).then((response) => response.json())
  const session = created.data.id

  const a = await openNote(owner, session)
  // The same account in a second window, whose page asks for another name: the collaboration
  // server shows the name its token carries, so nobody can pass as someone else.
  const b = await openNote(owner, session, { name: 'Second Reader' })

  await check('two contexts on one note converge through the collaboration server', async () => {
    await waitForStatus(a.page, 'connected')
    await waitForStatus(b.page, 'connected')
    await typeAtEnd(a.page, 'Mitochondria make energy. ')
    await typeAtEnd(b.page, 'Ribosomes make proteins. ')
    // Generous: on a busy machine two fresh browsers take a while to exchange their first edits.
    await waitUntil(
      'the same note in both',
      async () => {
        const [first, second] = [await text(a.page), await text(b.page)]
        return (
          first === second && first.includes('Mitochondria make energy.') && first.includes('Ribosomes make proteins.')
        )
      },
      60_000,
    )
    const [seenByA, seenByB] = [await otherCaret(a.page), await otherCaret(b.page)]
    assert.equal(seenByA.name, 'owner Tester')
    assert.equal(seenByB.name, 'owner Tester')
    assert.equal(seenByA.colour, seenByB.colour, "a user's caret keeps its colour in every window")
    assert.ok(seenByA.shown > 0 && seenByB.shown > 0, 'the names are shown at the carets')
  })

  await check("two users' carets show their two names in two colours", async () => {
    // The professional notes, which every note-taker assigned to the session writes.
    const writers = [await stack.signUp('nina@example.com'), await stack.signUp('noah@example.com')]
    const seeded = await server.api('POST', '/__test/seed', {
      assignments: writers.map((writer) => ({ orderId: randomUUID(), session, noteTaker: writer.email })),
    })
    assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
    const room = `${session}-ProNotes`
    const [nina, noah] = [await openNote(writers[0], room), await openNote(writers[1], room)]
    await waitForStatus(nina.page, 'connected')
    await waitForStatus(noah.page, 'connected')
    await typeAtEnd(nina.page, 'Chloroplasts hold chlorophyll. ')
    await typeAtEnd(noah.page, 'Vacuoles store water. ')
    await waitUntil(
      'the same notes in both',
      async () => {
        const [first, second] = [await text(nina.page), await text(noah.page)]
        return first === second && first.includes('Chloroplasts') && first.includes('Vacuoles')
      },
      60_000,
    )
    const [seenByNina, seenByNoah] = [await otherCaret(nina.page), await otherCaret(noah.page)]
    assert.equal(seenByNina.name, 'noah Tester')
    assert.equal(seenByNoah.name, 'nina Tester')
    assert.notEqual(seenByNina.colour, seenByNoah.colour, 'each user has a caret colour of their own')
    assert.ok(seenByNina.shown > 0 && seenByNoah.shown > 0, 'the names are shown at the carets')
    assert.deepEqual([...nina.errors, ...noah.errors], [])
    await nina.page.close()
    await noah.page.close()
  })

  await check("another user's note is refused: offline, and nothing of it arrives", async () => {
    const intruder = await openNote(stranger, session)
    await waitForStatus(intruder.page, 'disconnected')
    await typeAtEnd(intruder.page, 'vandalism')
    assert.equal(await text(intruder.page), 'vandalism')
    assert.ok(!(await text(a.page)).includes('vandalism'))
  })

  await check('an edit made while the collaboration server is down survives its restart', async () => {
    const port = stack.collab.port
    await stack.stopCollab()
    await waitForStatus(a.page, 'disconnected')
    await typeAtEnd(a.page, 'Written offline. ')
    await stack.startCollabAgain(port)
    await waitUntil('the offline edit in the other context', async () =>
      (await text(b.page)).includes('Written offline.'),
    )
    await waitForStatus(a.page, 'connected')
    // And it was stored: a new context loads it from the server's database.
    const late = await openNote(owner, session)
    await waitUntil('the stored note', async () => (await text(late.page)).includes('Written offline.'))
  })

  await check('an edit made offline, its page closed and opened again, reaches the server on reconnect', async () => {
    const port = stack.collab.port
    const writer = await openNote(owner, session)
    await waitForStatus(writer.page, 'connected')
    await stack.stopCollab()
    await waitForStatus(writer.page, 'disconnected')
    await typeAtEnd(writer.page, 'Kept on the device. ')
    assert.ok((await deviceCopiesStored(writer.page)) > 0, 'the page keeps a device copy')
    await writer.page.close()
    const reopened = await openNote(owner, session, { browser: writer.browser })
    await waitUntil('the offline edit read back from the device', async () =>
      (await text(reopened.page)).includes('Kept on the device.'),
    )
    await stack.startCollabAgain(port)
    await waitUntil('the offline edit in the other context', async () =>
      (await text(b.page)).includes('Kept on the device.'),
    )
    await waitForStatus(a.page, 'connected')
    await reopened.page.close()
  })

  await check('a formula typed between $$ renders with KaTeX, here and in the other context', async () => {
    await typeAtEnd(a.page, 'Energy: $$E=mc^2$$ ')
    for (const page of [a.page, b.page]) {
      await page.locator('.tiptap-mathematics-render .katex').first().waitFor()
      const source = await page.getAttribute('.tiptap-mathematics-render', 'data-latex')
      assert.equal(source, 'E=mc^2')
    }
  })

  await check('a pasted javascript: link stays text', async () => {
    await a.page.evaluate(() => window.noteEditor.commands.focus('end'))
    await waitUntil('the editor focused', () => a.page.evaluate(() => window.noteEditor.isFocused))
    await a.page.evaluate(() => {
      const data = new DataTransfer()
      data.setData(
        'text/html',
        '<p><a href="javascript:alert(document.domain)">Open the slides</a> and <a href="https://example.com/">the site</a></p>',
      )
      data.setData('text/plain', 'Open the slides and the site')
      document
        .querySelector('.tiptap')
        .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }))
    })
    await waitUntil('the pasted text in the other context', async () =>
      (await text(b.page)).includes('Open the slides'),
    )
    for (const page of [a.page, b.page]) {
      assert.equal(await page.locator('.tiptap a[href^="javascript"]').count(), 0)
      assert.equal(await page.locator('.tiptap a', { hasText: 'Open the slides' }).count(), 0)
      assert.equal(await page.locator('.tiptap a[href="https://example.com/"]').count(), 1)
    }
  })

  await check('an image without a description is counted by the submission check, until it has one', async () => {
    const picture = join(tmpdir(), `talvane-note-${randomUUID()}.png`)
    // A 1×1 PNG.
    await writeFile(
      picture,
      Buffer.from(
        'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=',
        'base64',
      ),
    )
    await a.page.getByRole('button', { name: 'Advanced toolbar, off' }).click()
    const chooser = a.page.waitForEvent('filechooser')
    await a.page.getByRole('button', { name: 'Insert image' }).click()
    await (await chooser).setFiles(picture)
    await a.page.locator('.tiptap img[src^="data:image/png"]').waitFor()
    assert.equal(await a.page.evaluate(() => window.imagesWithoutAltText()), 1)
    await b.page.locator('.tiptap img[src^="data:image/png"]').waitFor()

    await a.page.locator('.tiptap img').hover()
    await a.page.getByRole('button', { name: 'Add alt text' }).click()
    await a.page.getByRole('textbox', { name: 'Image description' }).fill('A plant cell under a microscope')
    await a.page.getByRole('button', { name: 'Save' }).click()
    await waitUntil(
      'no image left without a description',
      async () => (await a.page.evaluate(() => window.imagesWithoutAltText())) === 0,
    )
    await b.page.getByText('[ALT TEXT] A plant cell under a microscope').waitFor()
    await rm(picture, { force: true })
  })

  await check('the pages ran without errors', async () => {
    assert.deepEqual([...a.errors, ...b.errors], [])
    await a.page.screenshot({ path: await artefactPath('notes', 'shared-note.png') })
  })
} finally {
  for (const browser of browsers) await browser.close()
  await stack.stop()
  finish()
}
