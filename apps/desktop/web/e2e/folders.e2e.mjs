// The people picker of the sharing dialog in Debian's Chromium against a local talvane-server
// holding an instructor and forty students: the keyboard path and paging on scroll.
import assert from 'node:assert/strict'
import { rm } from 'node:fs/promises'
import { launchBrowser } from './lib/browser.mjs'
import { buildTestPage } from './lib/build-gallery.mjs'
import { createChecks } from './lib/checks.mjs'
import { serveDirectory } from './lib/serve.mjs'
import { findNativeBuildDir, startServer } from './lib/talvane-server.mjs'

const nativeBuild = findNativeBuildDir()
if (!nativeBuild) {
  console.error('folders: no talvane-server found (pass the CMake build folder or set TALVANE_BUILD_DIR)')
  process.exit(1)
}

const { check, finish } = createChecks('folders')
const pageDir = await buildTestPage('folders-page')
const site = await serveDirectory(pageDir)
const server = await startServer(nativeBuild, { allowedOrigins: [site.url] })
const { context, close } = await launchBrowser()
const page = await context.newPage()
const pageErrors = []
page.on('pageerror', (error) => pageErrors.push(error.message))
const searches = []
page.on('request', (request) => {
  const url = new URL(request.url())
  if (url.pathname === '/self/students') searches.push(url.searchParams)
})

const password = 'Corr3ct-Horse'
async function signUp(firstName, lastName) {
  const email = `${firstName}.${lastName}@example.com`.toLowerCase()
  const answer = await server.api('POST', '/users', {
    firstName,
    lastName,
    name: `${firstName} ${lastName}`,
    email,
    password,
    location: 'GB',
  })
  assert.equal(answer.status, 201, JSON.stringify(answer.json))
  return { email, id: answer.json.data.id, token: answer.json.data.auth.accessToken }
}

const instructor = await signUp('Iris', 'Instructor')
const students = []
for (let n = 1; n <= 40; n += 1) students.push(await signUp(`Student${String(n).padStart(2, '0')}`, 'Learner'))
const seeded = await server.api('POST', '/__test/organisations', {
  name: 'Test College',
  members: [
    { email: instructor.email, userType: 'instructor' },
    ...students.map(({ email }) => ({ email, userType: 'student' })),
  ],
})
assert.equal(seeded.status, 201)
const folder = await fetch(`${server.url}/self/folders`, {
  method: 'POST',
  headers: { Authorization: `Bearer ${instructor.token}`, 'Content-Type': 'application/json' },
  body: JSON.stringify({ title: 'Shared biology', localFolderId: 'x' }),
}).then((response) => response.json())

const box = page.getByRole('combobox', { name: 'Search for users...' })
const options = page.getByRole('listbox', { name: 'User search results' }).getByRole('option')
const panel = page.getByRole('complementary')
const studentName = (n) => `Student${String(n).padStart(2, '0')} Learner`

try {
  await check('the dialog opens with the picker and no one chosen', async () => {
    const query = new URLSearchParams({ api: server.url, email: instructor.email, password, folder: folder.data.id })
    await page.goto(`${site.url}/?${query}`)
    await page.getByRole('dialog', { name: 'Manage sharing' }).waitFor()
    await panel.getByText('Add users to see them here.').waitFor({ state: 'attached' })
  })

  await check('typing, ArrowDown and Enter add a person; Backspace clears the search again', async () => {
    await box.click()
    await box.pressSequentially('student07')
    await options.filter({ hasText: studentName(7) }).waitFor()
    await page.waitForFunction(() => document.querySelectorAll('[role="option"]').length === 1)
    await box.press('ArrowDown')
    const active = await box.getAttribute('aria-activedescendant')
    assert.equal(await page.locator(`[id="${active}"]`).getAttribute('aria-label'), `Select ${studentName(7)}`)
    assert.equal(await box.getAttribute('aria-expanded'), 'true')
    await box.press('Enter')
    await panel.getByRole('cell', { name: 'student07.learner@example.com' }).waitFor({ state: 'attached' })
    await options.filter({ hasText: studentName(7) }).waitFor({ state: 'detached' })
    for (let typed = 0; typed < 'student07'.length; typed += 1) await box.press('Backspace')
    assert.equal(await box.inputValue(), '')
    // The whole first page again, without the person chosen.
    await page.waitForFunction(() => document.querySelectorAll('[role="option"]').length === 19)
    assert.equal(await options.filter({ hasText: studentName(7) }).count(), 0)
  })

  await check('a chosen person is removed by keyboard and comes back to the list', async () => {
    const remove = panel.getByRole('button', { name: `Remove ${studentName(7)}` })
    await remove.focus()
    await page.keyboard.press('Enter')
    await panel.getByText('Add users to see them here.').waitFor({ state: 'attached' })
    await box.click()
    await options.filter({ hasText: studentName(7) }).waitFor()
  })

  await check('scrolling to the end of the list loads the next page, once, up to all forty', async () => {
    await page.waitForFunction(() => document.querySelectorAll('[role="option"]').length === 20)
    const before = searches.length
    await options.last().scrollIntoViewIfNeeded()
    await page.waitForFunction(() => document.querySelectorAll('[role="option"]').length === 40)
    const pages = searches.slice(before).filter((params) => params.has('cursor'))
    assert.equal(pages.length, 1, 'one next-page request')
    assert.equal(pages[0].get('q'), null)
    await page.getByTestId('people-picker-sentinel').waitFor({ state: 'detached' })
  })

  await check('the page raised no errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await close()
  await site.close()
  await server.stop()
  await rm(pageDir, { recursive: true, force: true })
  finish()
}
