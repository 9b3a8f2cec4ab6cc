// The dashboard in Debian's Chromium against a production build and a local talvane-server:
// seeded folders and sessions, search with its history and after changes, a copy the clipboard
// refuses, dragging sessions onto a folder (one of them refused), archiving and restoring, the
// pager after the last page empties, the narrow layout and the profile page.
import assert from 'node:assert/strict'
import { randomUUID } from 'node:crypto'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'

const { check, finish } = createChecks('dashboard')
const { server, site, context, page, pageErrors, stop } = await startBrowserJourney('dashboard')
const moves = []
page.on('request', (request) => {
  if (request.method() === 'PUT' && /\/self\/sessions\/[^/]+$/.test(new URL(request.url()).pathname))
    moves.push(request.postData())
})

const account = { email: 'dana.dashboard@example.com', password: 'Corr3ct-Horse', first: 'Dana', last: 'Dashboard' }
const lectures = Array.from({ length: 12 }, (_, index) => ({
  id: randomUUID(),
  title: `Lecture ${String(index + 1).padStart(2, '0')}`,
}))
const others = [
  { id: randomUUID(), title: 'Seminar on enzymes' },
  { id: randomUUID(), title: 'Tutorial on genetics' },
]

// Through the server's test controls: the account and its sessions; folders as the user makes them.
const seeded = await server.api('POST', '/__test/seed', {
  accounts: [{ email: account.email, password: account.password, firstName: account.first, lastName: account.last }],
  sessions: [...lectures, ...others].map((session) => ({ ...session, owner: account.email })),
})
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
const signIn = await server.api('POST', '/auth/login', { email: account.email, password: account.password })
assert.equal(signIn.status, 200, JSON.stringify(signIn.json))
const token = signIn.json.data.auth?.accessToken ?? signIn.json.data.accessToken
async function asUser(method, path, body) {
  const response = await fetch(server.url + path, {
    method,
    headers: { Authorization: `Bearer ${token}`, ...(body ? { 'Content-Type': 'application/json' } : {}) },
    body: body ? JSON.stringify(body) : undefined,
  })
  const text = await response.text()
  return { status: response.status, json: text ? JSON.parse(text) : null }
}
const biology = (await asUser('POST', '/self/folders', { title: 'Biology', localFolderId: randomUUID() })).json.data
const chemistry = (await asUser('POST', '/self/folders', { title: 'Chemistry', localFolderId: randomUUID() })).json.data

const sessionsRegion = page.getByRole('region', { name: 'My sessions' })
const foldersRegion = page.getByRole('region', { name: 'My folders' })
const sessionRow = (title) => sessionsRegion.getByRole('row').filter({ hasText: title })
const folderRow = (title) => foldersRegion.getByRole('row', { name: `${title} folder` })
const toast = (text) => page.locator('[data-sonner-toast]').filter({ hasText: text })
const selectionBar = page.getByRole('toolbar', { name: 'Selection actions' })
const sessionRowsSelector = '[data-tour="sessions-table"] tbody tr[aria-label]'
const shownSessions = page.locator(sessionRowsSelector)
const titleOf = async (row) => (await row.getAttribute('aria-label')).split(',')[0]
/** A row's menu entry; the menu, not the sidebar's link of the same name. */
async function rowMenu(title, entry) {
  await sessionRow(title)
    .getByRole('button', { name: `More options for '${title}'` })
    .click()
  await page.locator('[data-radix-popper-content-wrapper]').getByRole('button', { name: entry, exact: true }).click()
}
/** The kit's list of a combobox: opened, then the option chosen. */
async function choose(combobox, option) {
  await combobox.click()
  await page.getByRole('option', { name: option, exact: true }).click()
}
const noToasts = () => page.waitForFunction(() => document.querySelectorAll('[data-sonner-toast]').length === 0)
// Sessions the later checks drag, archive and restore by name; the changes here leave them be.
const keptForLater = new Set(['Lecture 01', 'Lecture 02', 'Lecture 09', 'Lecture 10', 'Lecture 11'])
const folderSessionIds = async (folderId) =>
  (await asUser('GET', `/self/folders/${folderId}`)).json.data.sessions.map((session) => session.id)

/**
 * A drag from the session's handle, made of the page's own events so the drag data is known.
 * @param {string} fromTitle
 * @param {{ dropOn?: string, cancel?: boolean }} [options]
 */
async function dragSessions(fromTitle, { dropOn, cancel = false } = {}) {
  await sessionRow(fromTitle).hover()
  // Held as an element: a drop that moves the session takes its row away before the drag ends.
  const handle = await sessionRow(fromTitle).locator('[draggable="true"]').elementHandle()
  const target = dropOn ? folderRow(dropOn) : null
  const transfer = await page.evaluateHandle(() => new DataTransfer())
  await handle.dispatchEvent('dragstart', { dataTransfer: transfer })
  if (target) {
    await target.dispatchEvent('dragover', { dataTransfer: transfer })
    await target.dispatchEvent('drop', { dataTransfer: transfer })
  }
  if (cancel || target) await handle.dispatchEvent('dragend', { dataTransfer: transfer })
  return transfer
}

try {
  await check('signing in opens the dashboard with the seeded folders and sessions', async () => {
    await page.goto(`${site.url}/login`)
    await page.getByPlaceholder('Email').fill(account.email)
    await page.getByPlaceholder('Password').fill(account.password)
    await page.getByRole('button', { name: 'Log in' }).click()
    await page.waitForURL((url) => url.pathname === '/dashboard')
    await page.getByRole('heading', { level: 1, name: 'Welcome, Dana!' }).waitFor()
    await folderRow('Biology').waitFor()
    await folderRow('Chemistry').waitFor()
    await sessionsRegion.getByRole('heading', { name: /My sessions\s*\(14\)/ }).waitFor()
    await sessionsRegion.getByText('Page 1 of 3').waitFor()
  })

  await check('a search over twelve sessions pages by five and is remembered once typing rests', async () => {
    const box = page.getByRole('combobox', { name: 'Search folders and sessions' })
    await box.fill('lecture')
    await sessionsRegion.getByRole('heading', { name: /My sessions\s*\(12\)/ }).waitFor()
    await sessionsRegion.getByText('Page 1 of 3').waitFor()
    await page.waitForFunction(() => (localStorage.getItem('qv-search-history') ?? '').includes('"lecture"'))
    await sessionsRegion.getByRole('button', { name: 'Next page' }).click()
    await sessionsRegion.getByText('Page 2 of 3').waitFor()
    await box.fill('')
    await sessionsRegion.getByRole('heading', { name: /My sessions\s*\(14\)/ }).waitFor()
  })

  await check('a search of twelve keeps all twelve after a rename and after an upload', async () => {
    const box = page.getByRole('combobox', { name: 'Search folders and sessions' })
    const twelve = sessionsRegion.getByRole('heading', { name: /My sessions\s*\(12\)/ })
    try {
      await box.fill('lecture')
      await twelve.waitFor()
      await sessionsRegion.getByText('Page 1 of 3').waitFor()
      const free = []
      for (const row of await shownSessions.all()) {
        const title = await titleOf(row)
        if (!keptForLater.has(title)) free.push(title)
      }
      const [renamed, filed] = free
      assert.ok(renamed && filed, JSON.stringify(free))

      await rowMenu(renamed, 'Rename')
      const rename = page.getByRole('dialog', { name: 'Rename session' })
      await rename.getByRole('textbox').fill(`${renamed} revised`)
      await rename.getByRole('button', { name: 'Save' }).click()
      await toast('Session renamed').waitFor()
      await twelve.waitFor()
      await sessionRow(`${renamed} revised`).waitFor()
      await sessionsRegion.getByText('Page 1 of 3').waitFor()

      await sessionRow(filed)
        .getByRole('button', { name: `Upload files for '${filed}'` })
        .click()
      const files = page.getByRole('dialog', { name: 'Supplementary Materials' })
      await files.getByLabel('Select supplementary file').setInputFiles({
        name: 'handout.txt',
        mimeType: 'text/plain',
        buffer: Buffer.from('handout\n'),
      })
      await toast("'handout.txt' uploaded").waitFor()
      await files.getByText('handout.txt').waitFor()
      await page.keyboard.press('Escape')
      await files.waitFor({ state: 'detached' })
      await twelve.waitFor()
      await sessionRow(filed).getByText('1/5').waitFor()
      await sessionsRegion.getByText('Page 1 of 3').waitFor()
    } finally {
      // What a failure left open or typed would mislead the checks after this one.
      await page.keyboard.press('Escape')
      await box.fill('')
    }
    await sessionsRegion.getByRole('heading', { name: /My sessions\s*\(14\)/ }).waitFor()
  })

  await check('a copy the clipboard refuses says it failed', async () => {
    const cdp = await context.newCDPSession(page)
    await cdp.send('Browser.setPermission', {
      permission: { name: 'clipboard-write' },
      setting: 'denied',
      origin: site.url,
    })
    const title = await titleOf(shownSessions.first())
    await noToasts()
    await rowMenu(title, 'Copy Session ID')
    await toast('Could not copy the session ID.').waitFor()
    assert.equal(await toast('Session ID copied to clipboard').count(), 0)
    await cdp.send('Browser.resetPermissions')
    await cdp.detach()
  })

  await check('two selected sessions dragged onto a folder move there, as the toast says', async () => {
    const [first, second] = ['Tutorial on genetics', 'Seminar on enzymes']
    // Every session on one page, wherever the server's order puts these two.
    await choose(sessionsRegion.getByRole('combobox', { name: 'Sessions per page' }), '20')
    await sessionsRegion.getByText('Page 1 of 3').waitFor({ state: 'detached' })
    await sessionRow(first).getByRole('checkbox').check()
    await sessionRow(second).getByRole('checkbox').check()
    const transfer = await dragSessions(first, { dropOn: 'Biology' })
    const carried = await transfer.evaluate((data) => data.getData('application/x-session-ids'))
    assert.equal(JSON.parse(carried).length, 2)
    await toast('Moved 2 sessions to folder').waitFor()
    const inBiology = await folderSessionIds(biology.id)
    assert.deepEqual(inBiology.sort(), [others[0].id, others[1].id].sort())
    await sessionRow(first).waitFor({ state: 'detached' })
  })

  await check('a file dropped on a folder after a cancelled session drag moves nothing', async () => {
    const before = moves.length
    await dragSessions('Lecture 01', { cancel: true })
    const files = await page.evaluateHandle(() => {
      const data = new DataTransfer()
      data.items.add(new File(['notes'], 'notes.txt', { type: 'text/plain' }))
      return data
    })
    await folderRow('Chemistry').dispatchEvent('dragover', { dataTransfer: files })
    await folderRow('Chemistry').dispatchEvent('drop', { dataTransfer: files })
    // A real drag after it: had the file drop moved the cancelled drag's session, Chemistry would hold it too.
    await dragSessions('Lecture 02', { dropOn: 'Chemistry' })
    await toast('Moved 1 session to folder').waitFor()
    const lecture02 = lectures[1].id
    assert.deepEqual(await folderSessionIds(chemistry.id), [lecture02])
    assert.equal(moves.length, before + 1)
  })

  await check(
    'three dragged, one refused by the server: two move, as the toasts say, and only it stays selected',
    async () => {
      const [kept, refused, third] = [lectures[8], lectures[9], lectures[10]]
      for (const session of [kept, refused, third]) await sessionRow(session.title).getByRole('checkbox').check()
      await server.api('POST', '/__test/faults', { method: 'PUT', path: `/self/sessions/${refused.id}`, status: 500 })
      await dragSessions(kept.title, { dropOn: 'Chemistry' })
      await toast('Moved 2 sessions to folder').waitFor()
      await toast('Could not move to folder. Please try again.').waitFor()
      await sessionRow(kept.title).waitFor({ state: 'detached' })
      await sessionRow(third.title).waitFor({ state: 'detached' })
      assert.equal(await sessionRow(refused.title).getByRole('checkbox').isChecked(), true)
      await selectionBar.getByText('1 selected').waitFor()
      await folderRow('Chemistry').getByText('3 sessions').waitFor()
      assert.deepEqual((await folderSessionIds(chemistry.id)).sort(), [lectures[1].id, kept.id, third.id].sort())
    },
  )

  await check(
    'while a session is selected, a folder card’s disabled box shows only under the pointer, at 40 %',
    async () => {
      await noToasts()
      if ((await selectionBar.count()) === 0) await shownSessions.first().getByRole('checkbox').check()
      await foldersRegion.getByRole('button', { name: 'Grid view' }).click()
      const box = foldersRegion.getByRole('checkbox', { name: "Select folder 'Biology'" })
      await box.waitFor({ state: 'attached' })
      assert.equal(await box.isDisabled(), true)
      // Waits, within the check's time, for the box's computed opacity.
      const opacity = async (wanted) =>
        page.waitForFunction(
          ([element, target]) => getComputedStyle(element).opacity === target,
          [await box.elementHandle(), wanted],
        )
      await page.mouse.move(1, 1)
      await opacity('0')
      await foldersRegion.getByLabel('Biology folder').hover()
      await opacity('0.4')
      await page.mouse.move(1, 1)
      await opacity('0')
      await foldersRegion.getByRole('button', { name: 'List view' }).click()
      await selectionBar.getByRole('button', { name: 'Clear selection' }).click()
      await selectionBar.waitFor({ state: 'detached' })
    },
  )

  await check('archiving from the row menu, then restoring from the archive, brings the session back', async () => {
    const title = 'Lecture 01'
    // The last check's toasts sit over the lower rows' menus until they go.
    await noToasts()
    await rowMenu(title, 'Archive')
    await toast('Session archived').waitFor()
    await sessionRow(title).waitFor({ state: 'detached' })

    await page.goto(`${site.url}/archive`)
    const restore = page.getByRole('button', { name: `Restore session '${title}'` })
    await restore.click()
    await toast('Session restored').waitFor()
    await restore.waitFor({ state: 'detached' })
    await page.getByText('Archive is empty.').waitFor()

    // A fresh page shows five sessions in the server's order: the search finds it wherever it is.
    await page.goto(`${site.url}/dashboard`)
    await page.getByRole('combobox', { name: 'Search folders and sessions' }).fill(title)
    await sessionRow(title).waitFor()
    await page.getByRole('combobox', { name: 'Search folders and sessions' }).fill('')
  })

  await check('archiving the last sessions of the last page lands on the page before', async () => {
    await page.goto(`${site.url}/dashboard`)
    const pager = sessionsRegion.getByText(/^Page \d+ of \d+$/)
    await pager.waitFor()
    const next = sessionsRegion.getByRole('button', { name: 'Next page' })
    while (await next.isEnabled()) {
      const before = await pager.textContent()
      await next.click()
      await page.waitForFunction(([text]) => !document.body.innerText.includes(text), [before])
    }
    const [, shown, last] = /Page (\d+) of (\d+)/.exec(await pager.textContent()).map(Number)
    assert.equal(shown, last)
    assert.ok(last > 1)
    await page.waitForFunction((rows) => document.querySelectorAll(rows).length > 0, sessionRowsSelector)
    await sessionsRegion.getByRole('checkbox', { name: 'Select all My sessions' }).check()
    await noToasts()
    await selectionBar.getByRole('button', { name: 'Archive' }).click()
    await selectionBar.waitFor({ state: 'detached' })
    if (last - 1 > 1) await sessionsRegion.getByText(`Page ${last - 1} of ${last - 1}`).waitFor()
    else await pager.waitFor({ state: 'detached' })
    await page.waitForFunction((rows) => document.querySelectorAll(rows).length === 5, sessionRowsSelector)
    assert.equal(await sessionsRegion.getByText('No sessions yet.').count(), 0)
  })

  await check('at 450 px only the section links show; at 451 px the sections', async () => {
    await page.setViewportSize({ width: 450, height: 800 })
    const links = page.getByRole('navigation', { name: 'Sections' })
    await links.getByRole('button', { name: /My folders/ }).waitFor()
    await links.getByRole('button', { name: /My sessions/ }).waitFor()
    assert.equal(await sessionsRegion.count(), 0)
    await page.setViewportSize({ width: 451, height: 800 })
    await sessionsRegion.waitFor()
    assert.equal(await links.count(), 0)
    await page.setViewportSize({ width: 1280, height: 800 })
  })

  await check('the profile shows the name and signs out', async () => {
    await page.goto(`${site.url}/profile`)
    await page.getByRole('heading', { name: 'Profile' }).waitFor()
    const main = page.locator('#main-content')
    await main.getByText(account.first, { exact: true }).waitFor()
    await main.getByText(account.last, { exact: true }).waitFor()
    await main.getByText(account.email, { exact: true }).waitFor()
    await main.getByRole('button', { name: 'Sign out' }).click()
    await page.waitForURL((url) => url.pathname === '/')
    await toast('Signed out successfully').waitFor()
  })

  await check('no script errors on the way', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
  finish()
}
