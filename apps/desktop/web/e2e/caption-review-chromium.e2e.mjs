// Guests, the note-taker's dashboard and the caption review in Debian's Chromium, against the
// local server and the collaboration server, with a fake microphone playing flite speech: a
// guest link of a session closed to guests says so; the note-taker sees its assigned session
// and its live session; two guests join by link without signing in, see the captions and the
// captioner's presence, rename themselves and chat, each seeing only its own chat; a third
// guest whose browser refuses session storage chats both ways and stays one guest through
// three reconnects; the first submission fails on the server, the guests' pages show the
// session ended and ask for no more tokens, the page is left, and the dashboard's retry
// uploads the cached audio once; a fresh guest page of the submitted session's link says it
// is not open;
// the review plays it: a click on the waveform seeks, the time bubble follows the pointer,
// speed and volume apply, and the chat filtered to one guest shows only that guest's
// conversation, the captioner's replies as its own.
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { apiSignIn, callWithToken } from './lib/accounts.mjs'
import { chromiumArgs, launchBrowser } from './lib/browser.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { pointAtServers } from './lib/journey-build.mjs'
import { captionPattern, makeSpeechClip } from './lib/speech-clip.mjs'

const workDir = await mkdtemp(join(tmpdir(), 'talvane-caption-review-'))
const clip = await makeSpeechClip(workDir)
const { check, finish } = createChecks('caption-review-chromium')
const { server, collab, site, page, pageErrors, stop } = await startBrowserJourney(
  'caption-review',
  {
    args: [
      ...chromiumArgs,
      '--use-fake-device-for-media-stream',
      '--use-fake-ui-for-media-stream',
      `--use-file-for-fake-audio-capture=${clip}`,
    ],
    permissions: ['microphone'],
  },
  { withCollab: true },
)

const password = 'Corr3ct-Horse'
const captioner = { email: 'rory.review@example.com', firstName: 'Rory', lastName: 'Review', role: 'Worker' }
const student = { email: 'sal.student@example.com', firstName: 'Sal', lastName: 'Student' }
const bookingId = 'live-review'
const hour = 3_600_000
const seeded = await server.api('POST', '/__test/seed', {
  accounts: [
    { ...captioner, password },
    { ...student, password },
  ],
  sessions: [{ id: 'assigned-1', owner: student.email, title: 'Organic chemistry' }],
  assignments: [
    {
      orderId: 'order-1',
      session: 'assigned-1',
      noteTaker: captioner.email,
      orderStatus: 'in-review',
      turnaroundHours: 24,
    },
  ],
  bookings: [
    {
      id: bookingId,
      captioner: captioner.email,
      name: 'Review seminar',
      startTime: new Date(Date.now() - hour / 4).toISOString(),
      endTime: new Date(Date.now() + 2 * hour).toISOString(),
      openToGuests: true,
    },
    { id: 'closed-booking', captioner: captioner.email, name: 'Private tutorial', openToGuests: false },
  ],
})
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
const auth = await apiSignIn(server, captioner.email, password)
const callAs = (method, path, body) => callWithToken(server, auth.token, method, path, body)

/** A guest's own browser; `refusesSessionStorage` makes every use of session storage throw, as some browsers do. */
async function guestPage({ refusesSessionStorage = false } = {}) {
  const browser = await launchBrowser()
  await pointAtServers(browser.context, server.url, collab.url)
  if (refusesSessionStorage)
    await browser.context.addInitScript(() =>
      Object.defineProperty(window, 'sessionStorage', {
        configurable: true,
        get() {
          throw new DOMException('The operation is insecure.', 'SecurityError')
        },
      }),
    )
  const guest = await browser.context.newPage()
  guest.on('pageerror', (error) => pageErrors.push(`guest: ${error.message}`))
  // The page's token calls: asked, answered (or failed), and refused by the server.
  const tokens = { asked: 0, answered: 0, refused: 0 }
  const isTokenCall = (request) => new URL(request.url()).pathname.endsWith('/guest-token')
  guest.on('request', (request) => void (isTokenCall(request) && (tokens.asked += 1)))
  guest.on('requestfailed', (request) => void (isTokenCall(request) && (tokens.answered += 1)))
  guest.on('response', (response) => {
    if (!isTokenCall(response.request())) return
    tokens.answered += 1
    if (response.status() === 404) tokens.refused += 1
  })
  // The page's connections to the collaboration server that are still open.
  const sockets = new Set()
  guest.on('websocket', (socket) => {
    if (!socket.url().startsWith(collab.url)) return
    sockets.add(socket)
    socket.on('close', () => sockets.delete(socket))
  })
  return { browser, guest, tokens, sockets }
}
const alice = await guestPage()
const bob = await guestPage()
const carol = await guestPage({ refusesSessionStorage: true })

/** A rename is new tokens under the new name: the page connects again. */
async function rename(guest, name) {
  await guest.getByRole('button', { name: 'Rename yourself' }).click()
  await guest.keyboard.type(name)
  await guest.keyboard.press('Enter')
  await guest.locator('[data-chat-panel="guest"]').getByText(name, { exact: true }).waitFor()
}

async function say(guest, text) {
  await guest.getByPlaceholder('Type a message…').fill(text)
  await guest.getByRole('button', { name: 'Send message' }).click()
  await guest.locator('[data-chat-message="own"]').filter({ hasText: text }).waitFor()
}

async function renameAndSay(guest, name, text) {
  await guest.getByRole('button', { name: 'Open chat' }).click()
  await rename(guest, name)
  await say(guest, text)
}

/** The captioner opens the guest's own channel, sees its question, and answers; the guest sees the answer. */
async function answer(guest, name, question, text) {
  await page.locator('[data-guest-channel]').filter({ hasText: name }).click()
  await page.locator('[data-chat-message="other"]').filter({ hasText: question }).waitFor()
  await page.getByPlaceholder('Type a message…').fill(text)
  await page.keyboard.press('Enter')
  await guest.locator('[data-chat-message="other"]').filter({ hasText: text }).waitFor({ timeout: 30_000 })
}

const viewerLine = (guest) => guest.locator('[data-viewer-line]').textContent()

try {
  await check('a guest link of a session closed to guests says the session is not open', async () => {
    await alice.guest.goto(`${site.url}/join/closed-booking`)
    await alice.guest
      .locator('[data-guest-unavailable]')
      .getByText("This session isn't open to guests right now.")
      .waitFor()
    await alice.guest.getByRole('heading', { name: 'Live captions' }).waitFor()
  })

  await check('the note-taker sees its assigned session and its live sessions', async () => {
    await page.goto(`${site.url}/login`)
    await page.getByPlaceholder('Email').fill(captioner.email)
    await page.getByPlaceholder('Password').fill(password)
    await page.getByRole('button', { name: 'Log in' }).click()
    await page.waitForURL((url) => url.pathname === '/notetaker-dashboard')
    const assigned = page.locator('[data-assigned-session="assigned-1"]')
    await assigned.getByText('Organic chemistry').waitFor()
    await assigned.getByText('In Review').waitFor()
    await assigned.getByText('24h').waitFor()
    await page.locator(`[data-live-session="${bookingId}"]`).getByText('Scheduled').waitFor()
    await page.locator('[data-live-session="closed-booking"]').waitFor()
  })

  await check('two guests join by link, see the captions and the captioner, and chat apart', async () => {
    await page.locator(`[data-live-session="${bookingId}"]`).click()
    await page.waitForURL((url) => url.pathname === `/captioner/${bookingId}`)
    await page.getByText('Syncing').waitFor({ timeout: 30_000 })
    await page
      .getByRole('toolbar', { name: 'Captioning controls' })
      .getByRole('button', { name: 'Start captioning' })
      .click()
    for (const { guest } of [alice, bob]) {
      await guest.goto(`${site.url}/join/${bookingId}`)
      await guest.getByRole('heading', { name: 'Review seminar' }).waitFor()
      await guest.getByText('Connected', { exact: true }).waitFor({ timeout: 30_000 })
    }
    await alice.guest
      .locator('[data-viewer-line]')
      .getByText('1 captioner · 2 guests viewing')
      .waitFor({ timeout: 30_000 })
    await alice.guest.getByRole('textbox', { name: 'Caption transcript' }).filter({ hasText: captionPattern }).waitFor({
      timeout: 90_000,
    })
    await renameAndSay(alice.guest, 'Alice', 'Alpha question')
    await renameAndSay(bob.guest, 'Bob', 'Beta question')
    assert.equal(await bob.guest.getByText('Alpha question').count(), 0)
    assert.equal(await alice.guest.getByText('Beta question').count(), 0)

    await page.getByRole('button', { name: 'Open chat' }).click()
    await answer(alice.guest, 'Alice', 'Alpha question', 'Answer for alpha')
    assert.equal(await bob.guest.getByText('Answer for alpha').count(), 0)
  })

  await check(
    'a guest whose browser refuses session storage chats with the captioner both ways, and stays one guest through three reconnects',
    async () => {
      await carol.guest.goto(`${site.url}/join/${bookingId}`)
      await carol.guest.getByText('Connected', { exact: true }).waitFor({ timeout: 30_000 })
      await renameAndSay(carol.guest, 'Carol', 'Gamma question')
      await page.getByRole('button', { name: 'Back to guest list' }).click()
      await answer(carol.guest, 'Carol', 'Gamma question', 'Answer for gamma')
      for (const name of ['Caro', 'Carla']) {
        await rename(carol.guest, name)
        await carol.guest.getByText('Connected', { exact: true }).waitFor({ timeout: 30_000 })
      }
      await say(carol.guest, 'Gamma again')
      // The same conversation on the captioner's side, under the same guest.
      await page.locator('[data-chat-message="other"]').filter({ hasText: 'Gamma again' }).waitFor({ timeout: 30_000 })
      await page.locator('[data-guest-count]').getByText('3 guests viewing').waitFor({ timeout: 30_000 })
      await page.getByRole('button', { name: 'Back to guest list' }).click()
      assert.equal(await page.locator('[data-guest-channel]').count(), 3)
      await waitUntil('the guests counted at the guest', async () =>
        /3 guests/.test((await viewerLine(carol.guest)) ?? ''),
      )
      assert.match((await viewerLine(carol.guest)) ?? '', /^1 captioner · 3 guests viewing$/)
    },
  )

  await check('a submission failed by the server ends the session for the guests and keeps the audio', async () => {
    const fault = await server.api('POST', '/__test/faults', { method: 'POST', path: '/self/uploads', status: 500 })
    assert.equal(fault.status, 200)
    await page
      .getByRole('toolbar', { name: 'Captioning controls' })
      .getByRole('button', { name: 'End session' })
      .click()
    await page.getByRole('dialog', { name: 'End session?' }).getByRole('button', { name: 'Submit recording' }).click()
    await page.locator('[data-upload-overlay="failed"]').waitFor({ timeout: 60_000 })
    await alice.guest.locator('[data-chat-panel="guest"]').getByText('Session has ended').waitFor({ timeout: 30_000 })
  })

  await check('the guest pages of the submitted session show it ended and ask for no more tokens', async () => {
    for (const { guest, tokens, sockets } of [alice, carol]) {
      await guest.locator('[data-room-status="ended"]').getByText('Session has ended').waitFor({ timeout: 30_000 })
      await waitUntil('the server refusing the guest a token', () => tokens.refused > 0, 30_000)
      // Every connection the page held has ended, so no call of theirs is still to be made, and
      // one already under way when the first refusal came is answered too.
      await waitUntil('no connection left', () => sockets.size === 0, 30_000)
      await waitUntil('no token call under way', () => tokens.answered === tokens.asked, 30_000)
    }
    const asked = [alice.tokens.asked, carol.tokens.asked]
    // Nothing reaches the pages any more, so the captioner's presence lapses there: a wait of
    // some seconds, longer than a page asking again would have waited.
    for (const { guest } of [alice, carol])
      await waitUntil(
        'the captioner gone at the guest',
        async () => !/1 captioner/.test((await viewerLine(guest)) ?? ''),
        60_000,
      )
    assert.deepEqual([alice.tokens.asked, carol.tokens.asked], asked)
    assert.equal(await alice.guest.getByText('Connecting…').count(), 0)
  })

  await check("the dashboard's retry uploads the cached audio, and the server holds the session once", async () => {
    await page.goto(`${site.url}/notetaker-dashboard`)
    const row = page.locator(`[data-live-session="${bookingId}"]`)
    await row.getByText('Submitted').waitFor()
    await row.getByRole('button', { name: 'Retry audio upload for Review seminar' }).click()
    await waitUntil(
      'the retry button to go',
      async () => (await row.getByRole('button', { name: /Retry audio/ }).count()) === 0,
      60_000,
    )
    const sessions = (await callAs('GET', '/self/sessions')).json.data
    assert.deepEqual(
      sessions.map((session) => session.id),
      [bookingId],
    )
    const detail = (await callAs('GET', `/self/sessions/${bookingId}`)).json.data
    const audio = detail.uploads.filter((upload) => upload.type === 'qv-instant-session')
    assert.equal(audio.length, 1)
    assert.notEqual(audio[0].status, 'pending', 'the upload completed')
  })

  await check('a guest link of the submitted session opens a fresh guest page on the unavailable state', async () => {
    const late = await guestPage()
    try {
      await late.guest.goto(`${site.url}/join/${bookingId}`)
      await late.guest
        .locator('[data-guest-unavailable]')
        .getByText("This session isn't open to guests right now.")
        .waitFor({ timeout: 30_000 })
      // It never joined the room: none of the session's captions.
      const captions = await late.guest.getByRole('textbox', { name: 'Caption transcript' }).textContent()
      assert.doesNotMatch(captions ?? '', captionPattern)
    } finally {
      await late.browser.close()
    }
  })

  const player = () => page.locator('[data-review-player]')
  const shownTime = async () => ((await player().locator('[data-review-time]').textContent()) ?? '').split(' / ')
  const seconds = (text) => text.split(':').reduce((total, part) => total * 60 + Number(part), 0)

  await check('the captioner page of a submitted session leads to its review, which plays the audio', async () => {
    await page.goto(`${site.url}/captioner/${bookingId}`)
    await page.waitForURL((url) => url.pathname === `/captioner/${bookingId}/review`)
    await page
      .getByRole('heading', { name: 'Could not load session' })
      .waitFor({ state: 'detached' })
      .catch(() => {})
    await page.getByText('Live captioning', { exact: true }).waitFor()
    await waitUntil('the duration', async () => seconds((await shownTime())[1] ?? '0:00') > 0, 30_000)
    await player().getByRole('button', { name: 'Play', exact: true }).click()
    await waitUntil('the audio to play on', async () => seconds((await shownTime())[0]) >= 1, 30_000)
    await player().getByRole('button', { name: 'Pause', exact: true }).click()
    await page
      .getByRole('textbox', { name: 'Caption transcript' })
      .filter({ hasText: captionPattern })
      .waitFor({ timeout: 30_000 })
  })

  await check('a click on the waveform seeks there, and the time bubble follows the pointer', async () => {
    const total = seconds((await shownTime())[1])
    const waveform = player().locator('canvas').first()
    await waveform.waitFor({ timeout: 60_000 })
    const box = await waveform.boundingBox()
    await page.mouse.click(box.x + box.width * 0.5, box.y + box.height / 2)
    await waitUntil(
      'the time near the middle',
      async () => Math.abs(seconds((await shownTime())[0]) - total / 2) <= 2,
      15_000,
    )
    const track = await player().locator('[data-seek-track]').boundingBox()
    await page.mouse.move(track.x + track.width * 0.25, track.y + track.height / 2)
    const bubble = page.locator('[data-time-bubble][data-shown="true"]')
    await waitUntil(
      'the bubble at a quarter',
      async () => Math.abs(seconds((await bubble.textContent()) ?? '0:00') - total / 4) <= 1,
    )
    await page.mouse.move(track.x + track.width * 0.75, track.y + track.height / 2)
    await waitUntil(
      'the bubble to follow',
      async () => Math.abs(seconds((await bubble.textContent()) ?? '0:00') - (total * 3) / 4) <= 1,
    )
  })

  await check('the speed and the volume apply', async () => {
    await player().getByRole('button', { name: 'Playback speed' }).click()
    await page.getByRole('button', { name: '1.5x speed' }).click()
    await player().getByRole('button', { name: 'Playback speed' }).getByText('1.5x').waitFor()
    assert.equal(await page.getByRole('button', { name: '1.5x speed' }).getAttribute('aria-pressed'), 'true')
    await page.keyboard.press('Escape')
    await page.getByRole('button', { name: '1.5x speed' }).waitFor({ state: 'detached' })
    await player().getByRole('button', { name: 'Volume' }).click()
    const slider = page.getByRole('slider', { name: 'Volume' })
    // Once the popover stands still (hovering waits for that), from its middle to past its bottom.
    await slider.hover()
    const box = await slider.boundingBox()
    await page.mouse.down()
    await page.mouse.move(box.x + box.width / 2, box.y + box.height + 30)
    await page.mouse.up()
    await waitUntil('the volume muted', async () => (await slider.getAttribute('aria-valuenow')) === '0')
    await player().locator('[data-volume-icon="muted"]').waitFor()
    await slider.click({ position: { x: box.width / 2, y: box.height / 2 } })
    await waitUntil(
      'the volume at half',
      async () => Math.abs(Number(await slider.getAttribute('aria-valuenow')) - 50) <= 2,
    )
    await page.keyboard.press('Escape')
  })

  await check("the session chat filtered to one guest shows only that guest's conversation", async () => {
    await page.getByRole('button', { name: 'Show session chat' }).click()
    const chat = page.locator('[data-session-chat]')
    await chat.getByText('Beta question').waitFor({ timeout: 30_000 })
    await chat.getByRole('button', { name: 'Alice' }).click()
    await chat.getByText('Answer for alpha').waitFor()
    const bubble = (text) => chat.locator('[data-history-message]').filter({ hasText: text })
    assert.match((await bubble('Answer for alpha').textContent()) ?? '', /^You · /)
    assert.match((await bubble('Alpha question').textContent()) ?? '', /^Alice · /)
    assert.equal(await chat.getByText('Alpha question').count(), 1)
    assert.equal(await chat.getByText('Beta question').count(), 0)
    await chat.getByRole('button', { name: 'All' }).click()
    await chat.getByText('Beta question').waitFor()
  })

  await check('the pages reported no errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await alice.browser.close()
  await bob.browser.close()
  await carol.browser.close()
  await stop()
  await rm(workDir, { recursive: true, force: true })
}
finish()
