// The folder pages in Debian's Chromium against a local talvane-server: an instructor shares a
// folder with a student, who finds it under Shared, opens its sessions, sees their files and
// recordings and may not change them (nor may the server let them); a sixth file is refused by
// the server; sharing stops and the folder leaves the student's view. Then the all-sessions view
// pages 23 sessions at 10 and a search finds two of them across pages.
import assert from 'node:assert/strict'
import { rm } from 'node:fs/promises'
import { apiSignIn, callWithToken, logInOnPage, seedOrganisation, signOutOnPage } from './lib/accounts.mjs'
import { launchBrowser } from './lib/browser.mjs'
import { buildTestPage } from './lib/build-gallery.mjs'
import { createChecks } from './lib/checks.mjs'
import { pointAtServers, sharedFrontEnd } from './lib/journey-build.mjs'
import { serveDirectory } from './lib/serve.mjs'
import { uploadToSession } from './lib/session-upload.mjs'
import { findNativeBuildDir, startServer } from './lib/talvane-server.mjs'

const nativeBuild = findNativeBuildDir()
if (!nativeBuild) {
  console.error('folder-pages: no talvane-server found (pass the CMake build folder or set TALVANE_BUILD_DIR)')
  process.exit(1)
}

const { check, finish } = createChecks('folder-pages')
const app = await serveDirectory(sharedFrontEnd())
const sessionsPageDir = await buildTestPage('sessions-page')
const sessionsSite = await serveDirectory(sessionsPageDir)
const server = await startServer(nativeBuild, { allowedOrigins: [app.url, sessionsSite.url] })
const { context, close } = await launchBrowser()
await pointAtServers(context, server.url)
const page = await context.newPage()
const pageErrors = []
page.on('pageerror', (error) => pageErrors.push(error.message))

const password = 'Corr3ct-Horse'
const owner = { email: 'iris.owner@example.com', firstName: 'Iris', lastName: 'Owner' }
const student = { email: 'sam.student@example.com', firstName: 'Sam', lastName: 'Student' }
const inFolder = ['Cells', 'Genetics', 'Evolution']
// 23 sessions outside any folder; two of them hold the word searched for, far apart in the list.
const loose = Array.from({ length: 23 }, (_, index) =>
  index === 1 || index === 19 ? `Quantum talk ${index + 1}` : `Lecture ${index + 1}`,
)

async function seed() {
  const accounts = [owner, student].map((person) => ({ ...person, password }))
  const sessions = [...inFolder, ...loose].map((title, index) => ({
    id: `journey-${index + 1}`,
    owner: owner.email,
    title,
  }))
  const seeded = await server.api('POST', '/__test/seed', { accounts, sessions })
  assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
  await seedOrganisation(server, [
    [owner, 'instructor'],
    [student, 'student'],
  ])
}

const tokenOf = async (person) => (await apiSignIn(server, person.email, password)).token
const callAs = (token, method, path, body) => callWithToken(server, token, method, path, body)
const logIn = (person) => logInOnPage(page, app.url, person.email, password)
const signOut = () => signOutOnPage(page)

const row = (name) => page.getByRole('row', { name: new RegExp(`^${name}\\b`) })

async function menuEntries(title) {
  await row(title)
    .getByRole('button', { name: `More options for '${title}'` })
    .click()
  const panel = page.getByRole('dialog')
  await panel.waitFor()
  const entries = await panel.getByRole('button').allTextContents()
  await page.keyboard.press('Escape')
  await panel.waitFor({ state: 'detached' })
  return entries
}

let folderId
let ownerToken
let studentToken

/** A small stored file of the owner's in a session of the folder. */
const addFile = (sessionId, name, options = {}) =>
  uploadToSession(server, ownerToken, {
    sessionId,
    type: 'qv-supplementary',
    name,
    mimeType: 'text/plain',
    bytes: Buffer.from(`${name}\n`),
    ...options,
  })

try {
  await check('seeded: an instructor with three sessions in a folder and 23 outside, and a student', async () => {
    await seed()
    ownerToken = await tokenOf(owner)
    studentToken = await tokenOf(student)
    const folder = await callAs(ownerToken, 'POST', '/self/folders', { title: 'Biology', localFolderId: 'journey' })
    assert.equal(folder.status, 201, JSON.stringify(folder.json))
    folderId = folder.json.data.id
    for (let n = 1; n <= inFolder.length; n += 1) {
      const moved = await callAs(ownerToken, 'PUT', `/self/sessions/journey-${n}`, { folderId })
      assert.equal(moved.status, 200, JSON.stringify(moved.json))
    }
    // Cells has a recording of 1:05 and a handout; Genetics four readings.
    await addFile('journey-1', 'lecture.wav', {
      type: 'qv-desktop-recording',
      mimeType: 'audio/wav',
      durationMs: 65_000,
    })
    await addFile('journey-1', 'handout.txt')
    for (const n of [1, 2, 3, 4]) await addFile('journey-2', `reading-${n}.txt`)
  })

  await check('the owner shares the folder with the student from its page', async () => {
    await logIn(owner)
    await page.goto(`${app.url}/folder/${folderId}`)
    for (const title of inFolder) await row(title).waitFor()
    await page.getByRole('button', { name: 'Share folder with others' }).click()
    const dialog = page.getByRole('dialog', { name: 'Manage sharing' })
    await dialog.waitFor()
    await dialog.getByRole('combobox', { name: 'Search for users...' }).click()
    await page.getByRole('option', { name: 'Select Sam Student' }).click()
    await dialog.getByRole('button', { name: 'Save' }).click()
    await page.getByText('Sharing updated', { exact: false }).first().waitFor()
    await page.keyboard.press('Escape')
    await dialog.waitFor({ state: 'detached' })
    // Closing after the first grant reloads the page as a shared folder.
    await page.getByRole('button', { name: 'Stop sharing this folder and make it private' }).waitFor()
    await page.getByRole('button', { name: 'Manage collaborators of this folder' }).waitFor()
    await signOut()
  })

  await check('the student finds it under Shared and opens its sessions, read-only', async () => {
    await logIn(student)
    await page.goto(`${app.url}/shared-folders`)
    await page.getByRole('heading', { name: 'Shared with me' }).waitFor()
    await page.getByRole('row', { name: 'Biology folder' }).click()
    await page.waitForURL((url) => url.pathname === `/folder/${folderId}`)
    for (const title of inFolder) await row(title).waitFor()
    // The owner's files and recording, though none of these sessions is the student's.
    await page.getByRole('row', { name: 'Cells, 1:05' }).getByText('1/5').waitFor()
    await row('Genetics').getByText('4/5').waitFor()
    await row('Genetics').getByRole('button', { name: "Upload files for 'Genetics'" }).click()
    const files = page.getByRole('dialog', { name: 'Supplementary Materials' })
    for (const n of [1, 2, 3, 4]) await files.getByText(`reading-${n}.txt`).waitFor()
    await files.getByText('1 slot remaining').waitFor()
    await page.keyboard.press('Escape')
    await files.waitFor({ state: 'detached' })
    assert.equal(await page.getByRole('checkbox').count(), 0, 'no selection for a viewer')
    const entries = await menuEntries('Cells')
    assert.deepEqual(
      entries.filter((entry) => entry !== 'Copy desktop link'),
      ['Open', 'Copy Session ID'],
    )
    assert.equal(await page.getByRole('button', { name: 'Share folder with others' }).count(), 0)
    await row('Genetics').getByText('Genetics', { exact: true }).first().click()
    await page.waitForURL((url) => url.pathname === '/session/journey-2')
  })

  await check('the server refuses the student a rename and an archive too', async () => {
    const rename = await callAs(studentToken, 'PUT', '/self/sessions/journey-1', { title: 'Mine now' })
    const archive = await callAs(studentToken, 'PUT', '/self/sessions/journey-1/archive', {})
    assert.ok([403, 404].includes(rename.status), `rename answered ${rename.status}`)
    assert.ok([403, 404].includes(archive.status), `archive answered ${archive.status}`)
    const kept = await callAs(ownerToken, 'GET', '/self/sessions/journey-1')
    assert.equal(kept.json.data.title, 'Cells')
    assert.equal(kept.json.data.archivedAt, null)
    await signOut()
  })

  await check('a sixth file, added while the dialog still offered a slot, is refused by the server', async () => {
    await logIn(owner)
    await page.goto(`${app.url}/folder/${folderId}`)
    await row('Genetics').getByRole('button', { name: "Upload files for 'Genetics'" }).click()
    const files = page.getByRole('dialog', { name: 'Supplementary Materials' })
    await files.getByText('1 slot remaining').waitFor()
    // Meanwhile another window fills the last slot.
    await addFile('journey-2', 'reading-5.txt')
    await files.getByLabel('Select supplementary file').setInputFiles({
      name: 'sixth.txt',
      mimeType: 'text/plain',
      buffer: Buffer.from('one too many\n'),
    })
    await page.getByText("Failed to upload 'sixth.txt'").waitFor()
    await addFile('journey-2', 'seventh.txt', { expectStatus: 422 })
    const listed = await callAs(ownerToken, 'GET', `/self/folders/${folderId}/sessions`)
    const genetics = listed.json.data.find((session) => session.id === 'journey-2')
    assert.deepEqual(genetics.uploads.map((upload) => upload.filename).sort(), [
      'reading-1.txt',
      'reading-2.txt',
      'reading-3.txt',
      'reading-4.txt',
      'reading-5.txt',
    ])
    await page.keyboard.press('Escape')
    await files.waitFor({ state: 'detached' })
    await signOut()
  })

  await check('stopping sharing takes the folder out of the student’s view', async () => {
    await logIn(owner)
    await page.goto(`${app.url}/folder/${folderId}`)
    await page.getByRole('button', { name: 'Stop sharing this folder and make it private' }).click()
    const confirm = page.getByRole('dialog', { name: 'Stop sharing this folder?' })
    await confirm.getByRole('button', { name: 'Stop sharing' }).click()
    await page.getByText('Folder is no longer shared').waitFor()
    await page.getByRole('button', { name: 'Share folder with others' }).waitFor()
    await signOut()

    await logIn(student)
    await page.goto(`${app.url}/shared-folders`)
    await page.getByRole('heading', { name: 'Shared with me' }).waitFor()
    await page.getByText('No folders created.').waitFor()
    assert.equal(await page.getByRole('row', { name: 'Biology folder' }).count(), 0)
    const direct = await callAs(studentToken, 'GET', `/self/folders/${folderId}`)
    assert.ok([403, 404].includes(direct.status), `the folder answered ${direct.status}`)
    await signOut()
  })

  await check(
    'the all-sessions view pages 23 sessions at 10, and a search finds both matches across pages',
    async () => {
      const query = new URLSearchParams({ api: server.url, email: owner.email, password, perPage: '10' })
      await page.goto(`${sessionsSite.url}/?${query}`)
      const table = page.getByRole('table', { name: 'My sessions' })
      const bodyRows = table.locator('tbody tr[aria-label]')
      await page.getByText('Page 1 of 3').waitFor()
      await page.getByText('23 total', { exact: false }).waitFor()
      assert.equal(await bodyRows.count(), 10)
      await page.getByRole('button', { name: 'Next page' }).click()
      await page.getByText('Page 2 of 3').waitFor()
      await page.waitForFunction(() => document.querySelectorAll('tbody tr[aria-label]').length === 10)
      await page.getByRole('button', { name: 'Next page' }).click()
      await page.getByText('Page 3 of 3').waitFor()
      await page.waitForFunction(() => document.querySelectorAll('tbody tr[aria-label]').length === 3)

      await page.getByRole('searchbox', { name: 'Search folders and sessions' }).fill('quantum')
      await page.waitForFunction(() => document.querySelectorAll('tbody tr[aria-label]').length === 2)
      const found = await bodyRows.evaluateAll((rows) => rows.map((element) => element.getAttribute('aria-label')))
      assert.ok(
        found.some((label) => label.startsWith('Quantum talk 2')) &&
          found.some((label) => label.startsWith('Quantum talk 20')),
        JSON.stringify(found),
      )
      await page.getByRole('searchbox', { name: 'Search folders and sessions' }).fill('')
      await page.getByText('Page 3 of 3').waitFor()
    },
  )

  await check('the pages raised no errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await close()
  await app.close()
  await sessionsSite.close()
  await server.stop()
  await rm(sessionsPageDir, { recursive: true, force: true })
  finish()
}
