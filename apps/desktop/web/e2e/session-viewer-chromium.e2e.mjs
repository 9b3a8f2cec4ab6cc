// The session page in Debian's Chromium against a local talvane-server: a clip spoken by flite
// (and two seconds of silence) is uploaded and transcribed for real, its owner opens it and the
// checks the desktop host passes too run (lib/session-viewer-checks.mjs); then the owner renames
// it and bookmarks it; the waveform's peaks are the server's, without downloading the
// recording; a stored layout that is not one falls back to the default; a note-taker hands in to
// the session's open order when its first one is closed, and lands on their dashboard; another
// user without access gets the error screen;
// a student it is shared with sees it read-only; moving to another session leaves nothing of
// the first behind.
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { apiSignIn, callWithToken, logInOnPage, seedOrganisation, signOutOnPage } from './lib/accounts.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { browserPage } from './lib/page-driver.mjs'
import { makeViewerClip, sessionViewerChecks } from './lib/session-viewer-checks.mjs'
import { uploadSpokenSession } from './lib/spoken-session.mjs'
import { setOrderStatus } from './lib/talvane-server.mjs'

const { check, finish } = createChecks('session-viewer-chromium')
const { server, site, page, pageErrors, stop } = await startBrowserJourney('session-viewer')
const workDir = await mkdtemp(join(tmpdir(), 'talvane-session-viewer-'))

const password = 'Corr3ct-Horse'
const owner = { email: 'olive.owner@example.com', firstName: 'Olive', lastName: 'Owner' }
const student = { email: 'sid.student@example.com', firstName: 'Sid', lastName: 'Student' }
const outsider = { email: 'otto.outsider@example.com', firstName: 'Otto', lastName: 'Outsider' }
const noteTaker = { email: 'nina.notes@example.com', firstName: 'Nina', lastName: 'Notes', role: 'Worker' }
const { file: clip } = await makeViewerClip(workDir)

// The API calls the page makes, in order: method and path.
const apiCalls = []
page.on('request', (request) => {
  if (['fetch', 'xhr'].includes(request.resourceType()))
    apiCalls.push(`${request.method()} ${new URL(request.url()).pathname}`)
})

// Downloads of the recording by script (the player's range requests are media, not fetch): the
// waveform's peaks come from the server, so there are none.
let recordingFetches = 0
page.on('response', (response) => {
  const type = response.headers()['content-type'] ?? ''
  if (response.request().resourceType() === 'fetch' && /^(audio|video)\//.test(type)) recordingFetches += 1
})

const seeded = await server.api('POST', '/__test/seed', {
  accounts: [owner, student, outsider, noteTaker].map((person) => ({ ...person, password })),
})
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
await seedOrganisation(server, [
  [owner, 'instructor'],
  [student, 'student'],
])

const tokenOf = (person) => apiSignIn(server, person.email, password)
const callAs = (token, method, path, body) => callWithToken(server, token, method, path, body)
const logIn = (person, home) => logInOnPage(page, site.url, person.email, password, home)
const signOut = () => signOutOnPage(page)

const ownerAuth = await tokenOf(owner)
const studentAuth = await tokenOf(student)
const viewer = page.getByTestId('session-viewer')
const toast = (text) => page.locator('[data-sonner-toast]').filter({ hasText: text })
const titleButton = (title) => viewer.getByRole('button', { name: title, exact: true })
const bookmarksOnServer = async (uploadId) =>
  (await callAs(ownerAuth.token, 'GET', `/self/uploads/${uploadId}/bookmarks`)).json.data
let sessionId = ''
let uploadId = ''

try {
  await check('the owner uploads a spoken clip and the server transcribes it', async () => {
    await logIn(owner)
    await uploadSpokenSession(page, site.url, clip, 'Photosynthesis')
    await page.waitForURL((url) => url.pathname === '/dashboard')
    const sessions = (await callAs(ownerAuth.token, 'GET', '/self/sessions')).json.data
    sessionId = sessions.find((session) => session.title === 'Photosynthesis').id
    const detail = (await callAs(ownerAuth.token, 'GET', `/self/sessions/${sessionId}`)).json.data
    uploadId = detail.uploads[0].id
  })

  await check('its page shows the title in the header, the default panels and no view-only pill', async () => {
    await page.goto(`${site.url}/session/${sessionId}`)
    await titleButton('Photosynthesis').waitFor()
    await viewer.getByTestId('panel-close-transcript').waitFor()
    await viewer.getByTestId('panel-close-notes').waitFor()
    assert.equal(await viewer.getByText('View only').count(), 0)
  })

  const word = (index) => viewer.locator(`[data-testid="transcript-words"] span[id$="-${index}"]`)
  const playing = () => page.getByTestId('playback-toggle').getAttribute('data-playing')
  const clickWord = async (index, name) => {
    await word(index).click()
    await waitUntil(
      `the ${name} word marked active`,
      async () => (await word(index).getAttribute('data-active-word')) === 'true',
      15_000,
    )
  }

  await sessionViewerChecks(check, browserPage(page, site.url), {
    server,
    sessionId,
    uploadId,
    words: (await callAs(ownerAuth.token, 'GET', `/self/uploads/${uploadId}/voices/default`)).json.data.alignmentJson,
  })

  await check('the transcript opens under its speaker and the time; each switch takes its part away', async () => {
    const header = viewer.locator('[data-testid="transcript-words"] .transcript-header').first()
    const headerText = async () => ((await header.textContent()) ?? '').replace(/\u00a0/g, ' ')
    await header.waitFor()
    assert.match(await headerText(), /^Speaker 1 {4}- {4}\d+:\d{2}$/)
    const options = viewer.getByRole('button', { name: 'Transcript options' })
    const toggle = async (name) => {
      await options.click()
      await page.getByRole('switch', { name }).click()
      await page.keyboard.press('Escape')
    }
    await toggle('Speaker labels')
    await waitUntil('the header without its label', async () => /^\d+:\d{2}$/.test(await headerText()))
    await toggle('Timestamps')
    await waitUntil('no header at all', async () => (await header.count()) === 0)
    await toggle('Speaker labels')
    await toggle('Timestamps')
    await waitUntil('the header back', async () => (await headerText()).startsWith('Speaker 1'))
  })

  await check('clicking a word seeks the audio to it, and K pauses what plays', async () => {
    const last = (await viewer.locator('[data-testid="transcript-words"] span[id]').count()) - 1
    await clickWord(last, 'last')
    await clickWord(0, 'first')
    await page.getByTestId('playback-toggle').click()
    await waitUntil('playing', async () => (await playing()) === 'true', 15_000)
    await page.keyboard.press('k')
    await waitUntil('paused by K', async () => (await playing()) === 'false', 15_000)
  })

  await check('renaming from the header changes the header and the server', async () => {
    await titleButton('Photosynthesis').click()
    const field = viewer.getByRole('textbox', { name: 'Edit session title' })
    await field.fill('Photosynthesis, part 1')
    await field.press('Enter')
    await titleButton('Photosynthesis, part 1').waitFor()
    await waitUntil(
      'the server to hold the new title',
      async () =>
        (await callAs(ownerAuth.token, 'GET', `/self/sessions/${sessionId}`)).json.data.title ===
        'Photosynthesis, part 1',
      15_000,
    )
  })

  await check('a bookmark is announced at once, and the waveform shows its region once the server has it', async () => {
    const last = (await viewer.locator('[data-testid="transcript-words"] span[id]').count()) - 1
    await clickWord(last, 'last')
    await page.getByTestId('playback-add-bookmark').click()
    await toast('Bookmark added').waitFor()
    await waitUntil('the bookmark on the server', async () => (await bookmarksOnServer(uploadId)).length === 1, 15_000)
    const stored = await bookmarksOnServer(uploadId)
    const waveformButton = page.getByRole('button', { name: 'Waveform', exact: true })
    if ((await waveformButton.getAttribute('aria-pressed')) !== 'true') await waveformButton.click()
    await page.locator('[data-testid="waveform"][data-peaks-ready="true"]').waitFor({ timeout: 30_000 })
    const region = page.locator(`[part~="region"][part~="${stored[0].id}"]`)
    await region.waitFor({ state: 'attached' })
    const left = await region.evaluate((element) => parseFloat(element.style.left))
    assert.ok(left > 50, `a bookmark at the last word starts its region at ${left}% of the waveform`)
  })

  const waveformCalls = () => apiCalls.filter((call) => call === `GET /self/uploads/${uploadId}/waveform`).length

  await check('a bookmark the server refuses shows at once, then goes again with the message', async () => {
    // Every count of regions the waveform draws, however briefly.
    await page.evaluate(() => {
      const regionCount = () =>
        [...document.querySelectorAll('[data-testid="waveform"] *')]
          .filter((element) => element.shadowRoot)
          .reduce((sum, host) => sum + (host.shadowRoot?.querySelectorAll('[part~="region"]').length ?? 0), 0)
      const seen = /** @type {number[]} */ ([])
      Object.assign(window, { regionCounts: seen })
      for (const host of [...document.querySelectorAll('[data-testid="waveform"] *')].filter((e) => e.shadowRoot))
        new MutationObserver(() => seen.push(regionCount())).observe(/** @type {ShadowRoot} */ (host.shadowRoot), {
          childList: true,
          subtree: true,
        })
    })
    const fault = await server.api('POST', '/__test/faults', {
      method: 'POST',
      path: `/self/uploads/${uploadId}/bookmarks`,
      status: 500,
    })
    assert.equal(fault.status, 200)
    await page.getByTestId('playback-add-bookmark').click()
    await toast('Bookmark added').first().waitFor()
    await toast('Bookmark could not be saved.').waitFor({ timeout: 15_000 })
    const counts = await page.evaluate(() => /** @type {number[]} */ (/** @type {any} */ (window).regionCounts))
    assert.ok(counts.includes(2), `the refused bookmark never showed: region counts ${JSON.stringify(counts)}`)
    await waitUntil(
      'the refused bookmark taken back',
      () => page.evaluate(() => /** @type {any} */ (window).regionCounts.at(-1) === 1),
      15_000,
    )
    assert.equal((await bookmarksOnServer(uploadId)).length, 1)
  })

  await check(
    "the waveform's peaks are the server's, asked for no more while bookmarks are added, words clicked and the transcript scrolled, and the recording is never downloaded for them",
    async () => {
      assert.equal(recordingFetches, 0, 'the recording downloaded by script')
      const asked = waveformCalls()
      assert.ok(asked >= 1, "the server's peaks never asked for")
      for (const index of [0, 1, 2]) {
        await word(index).click()
        await waitUntil(
          `word ${index} marked active`,
          async () => (await word(index).getAttribute('data-active-word')) === 'true',
          15_000,
        )
        await page.getByTestId('playback-add-bookmark').click()
        await waitUntil(
          `bookmark ${index + 2} on the server`,
          async () => (await bookmarksOnServer(uploadId)).length === index + 2,
          15_000,
        )
      }
      await viewer.getByTestId('transcript-words').hover()
      await page.mouse.wheel(0, 400)
      await page.mouse.wheel(0, -400)
      await page.locator('[data-testid="waveform"][data-peaks-ready="true"]').waitFor()
      assert.equal(recordingFetches, 0)
      assert.equal(waveformCalls(), asked)
    },
  )

  await check('a click three quarters along the waveform seeks three quarters into the recording', async () => {
    const slider = page.getByRole('slider', { name: 'Audio waveform, click to seek' })
    const box = await slider.boundingBox()
    await slider.click({ position: { x: box.width * 0.75, y: box.height / 2 } })
    const end = Number(await slider.getAttribute('aria-valuemax'))
    await waitUntil(
      'the time three quarters in',
      async () => Math.abs(Number(await slider.getAttribute('aria-valuenow')) - 0.75 * end) <= 1,
      15_000,
    )
  })

  const ordersOf = async (auth) =>
    (await callAs(auth.token, 'GET', '/self/orders')).json.data.filter((order) => order.sessionId === sessionId)

  await check('ordering professional notes says "Order placed!" and reads the session\'s orders again', async () => {
    await page.getByRole('button', { name: 'Request Pro Notes' }).click()
    const dialog = page.getByRole('dialog').or(page.getByRole('alertdialog'))
    await dialog.getByText('Request Professional Notes').waitFor()
    const before = apiCalls.length
    await dialog.getByRole('button', { name: 'Place Order' }).click()
    await dialog.getByText('Order placed!').waitFor()
    const sessionRead = `GET /self/sessions/${sessionId}`
    await waitUntil('the session read again after the order', async () => {
      const after = apiCalls.slice(before)
      const placed = after.indexOf('POST /self/orders')
      return placed !== -1 && after.slice(placed + 1).includes(sessionRead)
    })
    await dialog.getByRole('button', { name: 'Close' }).click()
    await dialog.waitFor({ state: 'detached' })
    const orders = await ordersOf(ownerAuth)
    assert.deepEqual(
      orders.map((order) => order.orderType),
      ['pro-notes'],
    )
  })

  await check('a stored layout that is not a panel layout falls back to the default', async () => {
    await page.evaluate(() =>
      localStorage.setItem(
        'qv-session-viewer-layout-audio',
        JSON.stringify({ layout: { direction: 'diagonal', first: 7 }, dock: 'top' }),
      ),
    )
    await page.goto(`${site.url}/session/${sessionId}`)
    await viewer.getByTestId('panel-close-transcript').waitFor()
    await viewer.getByTestId('panel-close-notes').waitFor()
    assert.equal(await viewer.locator('[data-testid^="panel-close-"]').count(), 2)
    assert.equal(await viewer.locator('[data-dock="top"]').count(), 0, 'nothing of the bad layout applies')
    await page.evaluate(() =>
      localStorage.setItem('qv-session-viewer-layout-audio', JSON.stringify({ layout: 'bookmarks' })),
    )
    await page.goto(`${site.url}/session/${sessionId}`)
    await viewer.getByTestId('panel-close-bookmarks').waitFor()
    assert.equal(await viewer.locator('[data-testid^="panel-close-"]').count(), 1)
  })

  await check('moving to another session leaves nothing of the first behind', async () => {
    const other = await callAs(ownerAuth.token, 'POST', '/self/sessions', { title: 'Respiration' })
    assert.equal(other.status, 201, JSON.stringify(other.json))
    await viewer.locator('[data-bookmark-id]').first().waitFor()
    await page.evaluate((id) => {
      history.pushState({}, '', `/session/${id}`)
      dispatchEvent(new PopStateEvent('popstate'))
    }, other.json.data.id)
    await titleButton('Respiration').waitFor()
    await viewer.getByTestId('panel-close-bookmarks').waitFor()
    assert.equal(await viewer.locator('[data-bookmark-id]').count(), 0)
    await page.evaluate(() => localStorage.removeItem('qv-session-viewer-layout-audio'))
  })

  await check('with its first order closed, the note-taker hands in to the open second one', async () => {
    const [first] = await ordersOf(ownerAuth)
    await setOrderStatus(server, first.id, 'canceled')
    const second = await callAs(ownerAuth.token, 'POST', '/self/orders', {
      orderType: 'pro-notes',
      uploadId,
      turnaroundTime: '24hours',
    })
    assert.equal(second.status, 201, JSON.stringify(second.json))
    const assigned = await server.api('POST', '/__test/seed', {
      assignments: [{ orderId: second.json.data.id, session: sessionId, noteTaker: noteTaker.email }],
    })
    assert.equal(assigned.status, 200, JSON.stringify(assigned.json))
    await signOut()
    await logIn(noteTaker, '/notetaker-dashboard')
    await page.goto(`${site.url}/session/${sessionId}`)
    await viewer.locator('[data-testid="transcript-words"]:not([hidden])').waitFor()
    await page.getByTestId('playback-settings').click()
    await page.getByRole('button', { name: 'Submit Pro Notes' }).click()
    await page.getByRole('button', { name: 'Submit Notes' }).click()
    await toast('Pro notes submitted for review!').waitFor()
    await page.waitForURL((url) => url.pathname === '/notetaker-dashboard')
    const statuses = Object.fromEntries((await ordersOf(ownerAuth)).map((order) => [order.id, order.orderStatus]))
    assert.deepEqual(statuses, { [first.id]: 'canceled', [second.json.data.id]: 'in-review' })
  })

  await check('a user without access gets the error screen', async () => {
    await signOut()
    await logIn(outsider)
    await page.goto(`${site.url}/session/${sessionId}`)
    await page.getByRole('heading', { name: 'Session not found' }).waitFor()
    await page.getByText('Could not load this session. It may not exist or you may not have access.').waitFor()
    await page.getByRole('button', { name: 'Back to dashboard' }).click()
    await page.waitForURL((url) => url.pathname === '/dashboard')
  })

  await check('a student it is shared with sees it read-only, and the server refuses their changes', async () => {
    const folder = await callAs(ownerAuth.token, 'POST', '/self/folders', {
      title: 'Biology',
      localFolderId: 'biology',
    })
    assert.equal(folder.status, 201, JSON.stringify(folder.json))
    const folderId = folder.json.data.id
    assert.equal((await callAs(ownerAuth.token, 'PUT', `/self/sessions/${sessionId}`, { folderId })).status, 200)
    const grant = await callAs(ownerAuth.token, 'POST', `/self/folders/${folderId}/access`, {
      grants: [{ userId: studentAuth.id }],
    })
    assert.equal(grant.status, 200, JSON.stringify(grant.json))
    await signOut()
    await logIn(student)
    await page.goto(`${site.url}/session/${sessionId}`)
    await viewer.getByRole('heading', { name: 'Photosynthesis, part 1' }).waitFor()
    await viewer.getByText('View only').waitFor()
    assert.equal(await viewer.getByRole('button', { name: 'Photosynthesis, part 1' }).count(), 0, 'no rename')
    await viewer.locator('[data-testid="transcript-words"]:not([hidden])').waitFor()
    assert.equal(await page.getByTestId('playback-add-bookmark').count(), 0)
    await page.getByTestId('playback-settings').click()
    await page.getByRole('switch', { name: 'Bookmarks', exact: true }).click()
    await page.keyboard.press('Escape')
    await viewer.locator('[data-bookmark-id]').first().waitFor()
    assert.equal(
      await viewer
        .getByRole('region', { name: 'Bookmarks panel' })
        .getByRole('button', { name: /Add bookmark|Remove/ })
        .count(),
      0,
    )
    const [bookmark] = await bookmarksOnServer(uploadId)
    const base = `/self/uploads/${uploadId}/bookmarks`
    assert.equal((await callAs(studentAuth.token, 'POST', base, { timestamp: 1000, wordIndex: 0 })).status, 403)
    assert.equal((await callAs(studentAuth.token, 'DELETE', `${base}/${bookmark.id}`)).status, 403)
    const rename = await callAs(studentAuth.token, 'PUT', `/self/sessions/${sessionId}`, { title: 'Mine now' })
    assert.ok([403, 404].includes(rename.status), `a viewer's rename answered ${rename.status}`)
  })

  await check('no page errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
  await rm(workDir, { recursive: true, force: true })
  finish()
}
