// A captioner's live session in Debian's Chromium, whose fake microphone plays a sentence spoken
// by flite, against the local server and the collaboration server: the note-taker opens its
// booking from its home page and starts captioning; live captions land in the shared
// transcript and a correction typed there stays; the line still being recognised shows to a
// guest in a browser of its own, a pause keeps it as a line and clears it for the guest, and
// captions come back on resume; the guest follows the lines and chats, and the captioner sees
// the unread count and answers; the session is ended and submitted, the server fails the first
// upload, the retry attaches to the same session, and the server then holds one session whose
// audio is byte for byte the cached recording, with the transcript in its caption room;
// leaving another running session asks first, and Stay keeps it. A Start clicked twice at once
// records once and submits all it recorded; a recorder that stops by itself pauses the session,
// which cannot resume but submits what was recorded; a submit while Resume still connects
// reaches the home page. A cache that lost a chunk, or cannot be opened at all, is no obstacle:
// the retry uploads the recording the page holds in memory.
import assert from 'node:assert/strict'
import { createHash } from 'node:crypto'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { apiSignIn, callWithToken } from './lib/accounts.mjs'
import { chromiumArgs, keepMediaRecorders, launchBrowser } from './lib/browser.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { readCaptionRoom } from './lib/caption-room.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { pointAtServers } from './lib/journey-build.mjs'
import { decodeWebmOpus } from './lib/media-check.mjs'
import {
  cachedChunkCountOfBody,
  cachedRecordingBody,
  failRecoveryWritesOnDemand,
  inPage,
} from './lib/recovery-cache.mjs'
import { captionPattern, makeSpeechClip } from './lib/speech-clip.mjs'

const workDir = await mkdtemp(join(tmpdir(), 'talvane-captioner-'))
const clip = await makeSpeechClip(workDir)
const { check, finish } = createChecks('captioner-chromium')
const { server, collab, site, context, page, pageErrors, stop } = await startBrowserJourney(
  'captioner',
  {
    args: [
      ...chromiumArgs,
      '--use-fake-device-for-media-stream',
      '--use-fake-ui-for-media-stream',
      `--use-file-for-fake-audio-capture=${clip}`,
    ],
    permissions: ['microphone', 'clipboard-read', 'clipboard-write'],
  },
  { withCollab: true },
)
await keepMediaRecorders(context)
// A recovery cache that cannot be opened, on demand.
await context.addInitScript(() => {
  window.__recoveryCacheUnreadable = false
  const open = IDBFactory.prototype.open
  IDBFactory.prototype.open = function (name, ...rest) {
    if (window.__recoveryCacheUnreadable && name === 'qv-upload-recovery')
      throw new DOMException('The database cannot be opened', 'UnknownError')
    return open.call(this, name, ...rest)
  }
})
await failRecoveryWritesOnDemand(context)

const password = 'Corr3ct-Horse'
const captioner = { email: 'cara.captions@example.com', firstName: 'Cara', lastName: 'Captions', role: 'Worker' }
const bookingId = 'live-genetics'
const leaveBookingId = 'live-ecology'
const doubleStartBookingId = 'live-anatomy'
const haltBookingId = 'live-botany'
const pendingResumeBookingId = 'live-chemistry'
const holedCacheBookingId = 'live-dynamics'
const unreadableCacheBookingId = 'live-ethics'
const hour = 3_600_000
const seeded = await server.api('POST', '/__test/seed', {
  accounts: [{ ...captioner, password }],
  bookings: [
    {
      id: bookingId,
      captioner: captioner.email,
      name: 'Genetics seminar',
      status: 'confirmed',
      startTime: new Date(Date.now() - hour / 4).toISOString(),
      endTime: new Date(Date.now() + 2 * hour).toISOString(),
      tz: 'Europe/London',
      labels: { 'Course Code': 'BIO204' },
      courseName: 'Genetics',
      openToGuests: true,
    },
    ...[
      [leaveBookingId, 'Ecology seminar'],
      [doubleStartBookingId, 'Anatomy seminar'],
      [haltBookingId, 'Botany seminar'],
      [pendingResumeBookingId, 'Chemistry seminar'],
      [holedCacheBookingId, 'Dynamics seminar'],
      [unreadableCacheBookingId, 'Ethics seminar'],
    ].map(([id, name]) => ({
      id,
      captioner: captioner.email,
      name,
      status: 'confirmed',
      startTime: new Date(Date.now() - hour / 4).toISOString(),
      endTime: new Date(Date.now() + 2 * hour).toISOString(),
    })),
  ],
})
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
const auth = await apiSignIn(server, captioner.email, password)
const callAs = (method, path, body) => callWithToken(server, auth.token, method, path, body)

const guestBrowser = await launchBrowser()
await pointAtServers(guestBrowser.context, server.url, collab.url)
const guest = await guestBrowser.context.newPage()
guest.on('pageerror', (error) => pageErrors.push(`guest: ${error.message}`))

const transcript = () => page.getByRole('textbox', { name: 'Caption transcript — editable' })
const guestTranscript = () => guest.getByRole('textbox', { name: 'Caption transcript' })
const controls = () => page.getByRole('toolbar', { name: 'Captioning controls' })
const partialLine = (side) => side.locator('[data-caption-partial]')
const lines = (box) => box().locator('p')

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex')

/** SHA-256 of the recording's chunks in the page's recovery cache, joined in order, and how many there are. */
const cachedRecordingHash = async (recoveryId = `captioner-${bookingId}`) => ({
  chunks: await inPage(page, cachedChunkCountOfBody(recoveryId)),
  hash: sha256(Buffer.from(await inPage(page, cachedRecordingBody(recoveryId)), 'base64')),
})

/** SHA-256 of what the page's last recorder gave, joined in order: the recording it holds in memory. */
const recordedHash = () =>
  page.evaluate(async () => {
    const bytes = await new Blob(window.__mediaRecorders.at(-1).__chunks).arrayBuffer()
    const digest = await crypto.subtle.digest('SHA-256', bytes)
    return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('')
  })

const notCachedWarning = () => page.getByText("can't be kept safe on this computer", { exact: false })

/** The session's one audio upload, as the server holds it. */
async function storedAudio(id) {
  const detail = (await callAs('GET', `/self/sessions/${id}`)).json.data
  const audio = detail.uploads.filter((upload) => upload.type === 'qv-instant-session')
  assert.equal(audio.length, 1, JSON.stringify(detail.uploads))
  const link = (await callAs('GET', `/self/uploads/${audio[0].id}/get-presigned-url`)).json.data
  return Buffer.from(await (await fetch(link)).arrayBuffer())
}

/** Opens a booking's captioner page from the home page, once it has joined its room. */
async function openBooking(id) {
  await page.locator(`[data-live-session="${id}"]`).click()
  await page.waitForURL((url) => url.pathname === `/captioner/${id}`)
  await page.getByText('Syncing').waitFor({ timeout: 30_000 })
}

/** Ends the session with its recording submitted, and waits for the home page. */
async function submitSession() {
  await controls().getByRole('button', { name: 'End session' }).click()
  await page.getByRole('dialog', { name: 'End session?' }).getByRole('button', { name: 'Submit recording' }).click()
  await page.waitForURL((url) => url.pathname === '/notetaker-dashboard', { timeout: 60_000 })
}

/** Ends the session with its recording submitted, which the server fails once. */
async function submitSessionToFail() {
  const fault = await server.api('POST', '/__test/faults', { method: 'POST', path: '/self/uploads', status: 500 })
  assert.equal(fault.status, 200)
  await controls().getByRole('button', { name: 'End session' }).click()
  await page.getByRole('dialog', { name: 'End session?' }).getByRole('button', { name: 'Submit recording' }).click()
  await page.locator('[data-upload-overlay="failed"]').waitFor({ timeout: 60_000 })
}

/** Seconds between two moments of Date.now(). */
const secondsBetween = (from, to) => (to - from) / 1000

let cached = { chunks: 0, hash: '' }

try {
  await check("the note-taker's home leads to the booking's captioner page, which joins the room", async () => {
    await page.goto(`${site.url}/login`)
    await page.getByPlaceholder('Email').fill(captioner.email)
    await page.getByPlaceholder('Password').fill(password)
    await page.getByRole('button', { name: 'Log in' }).click()
    await page.waitForURL((url) => url.pathname === '/notetaker-dashboard')
    await page.locator(`[data-live-session="${bookingId}"]`).click()
    await page.waitForURL((url) => url.pathname === `/captioner/${bookingId}`)
    await page.getByRole('heading', { name: 'Genetics seminar' }).waitFor()
    await page.getByText(/Live Captioning · .* – .* · BIO204 · Genetics/).waitFor()
    await page.getByText('Syncing').waitFor({ timeout: 30_000 })
  })

  await check('a guest opens the guest link without signing in and is counted', async () => {
    await guest.goto(`${site.url}/join/${bookingId}`)
    await guest.getByText('Connected').waitFor({ timeout: 30_000 })
    await page.locator('[data-guest-count]').getByText('1 guest viewing').waitFor({ timeout: 30_000 })
  })

  await check('live captions of the spoken sentence land in the transcript, and the guest follows them', async () => {
    await controls().getByRole('button', { name: 'Start captioning' }).click()
    await page.locator('[data-caption-state="running"]').waitFor()
    await transcript().filter({ hasText: captionPattern }).waitFor({ timeout: 90_000 })
    await guestTranscript().filter({ hasText: captionPattern }).waitFor({ timeout: 30_000 })
  })

  await check('a correction typed at the head of the transcript stays while captions go on', async () => {
    const before = (await transcript().textContent()) ?? ''
    // The caret at the very start, through the editor the page holds (Tiptap keeps it on its
    // element), whatever lines arrive meanwhile.
    await transcript().evaluate(
      (element) =>
        new Promise((resolve) => {
          const { editor } = /** @type {any} */ (element)
          editor.commands.focus('start')
          const settled = () =>
            document.activeElement === element && editor.state.selection.from === 1
              ? resolve(undefined)
              : requestAnimationFrame(settled)
          settled()
        }),
    )
    await page.keyboard.type('Corrected: ')
    await waitUntil(
      'a caption after the correction',
      async () => ((await transcript().textContent()) ?? '').length > before.length + 'Corrected: '.length,
      90_000,
    )
    assert.match((await transcript().textContent()) ?? '', /^Corrected: /)
    await guestTranscript()
      .filter({ hasText: /^Corrected: / })
      .waitFor({ timeout: 30_000 })
  })

  await check(
    "the line being recognised shows to the guest; a pause keeps it as a line and clears the guest's",
    async () => {
      await partialLine(guest).filter({ hasText: /\S/ }).waitFor({ timeout: 90_000 })
      // Read in the very moment of the click, so that the line read is the one the pause keeps.
      let paused = null
      await waitUntil(
        'a pause while a partial line shows',
        async () => {
          paused = await page.evaluate(() => {
            const partial = document.querySelector('[data-caption-partial]')?.textContent ?? ''
            const toolbar = document.querySelector('[role="toolbar"][aria-label="Captioning controls"]')
            const pause = [...(toolbar?.querySelectorAll('button') ?? [])].find(
              (button) => button.textContent?.trim() === 'Pause',
            )
            if (partial === '' || !pause) return null
            const before = document.querySelectorAll('[aria-label="Caption transcript — editable"] p').length
            pause.click()
            return { partial, before }
          })
          return paused !== null
        },
        90_000,
      )
      const { partial, before } = /** @type {{ partial: string, before: number }} */ (paused)
      await page.locator('[data-caption-state="paused"]').waitFor()
      assert.equal(await lines(transcript).count(), before + 1)
      assert.equal(await lines(transcript).last().textContent(), partial)
      assert.equal(await partialLine(page).count(), 0)
      await waitUntil(
        'the kept line at the guest',
        async () => (await lines(guestTranscript).last().textContent()) === partial,
        30_000,
      )
      await partialLine(guest).waitFor({ state: 'detached', timeout: 30_000 })
    },
  )

  await check('resuming brings live captions back after the kept line, for the guest too', async () => {
    const kept = await lines(transcript).count()
    await controls().getByRole('button', { name: 'Resume' }).click()
    await page.locator('[data-caption-state="running"]').waitFor({ timeout: 30_000 })
    await waitUntil('a caption after the resume', async () => (await lines(transcript).count()) > kept, 90_000)
    await waitUntil('the guest to follow', async () => (await lines(guestTranscript).count()) > kept, 30_000)
  })

  await check('a guest message shows as unread on the chat button; the captioner reads and answers it', async () => {
    await guest.getByRole('button', { name: 'Open chat' }).click()
    await guest.getByPlaceholder('Type a message…').fill('Could you repeat the last part?')
    await guest.getByRole('button', { name: 'Send message' }).click()
    await page.locator('[data-unread-badge]').getByText('1').waitFor({ timeout: 30_000 })
    await page.getByRole('button', { name: 'Open chat' }).click()
    assert.equal(await page.locator('[data-unread-badge]').count(), 0)
    await page.locator('[data-guest-channel]').filter({ hasText: 'Could you repeat the last part?' }).click()
    await page.getByPlaceholder('Type a message…').fill('Of course, one moment.')
    await page.keyboard.press('Enter')
    const reply = guest.locator('[data-chat-message="other"]').filter({ hasText: 'Of course, one moment.' })
    await reply.waitFor({ timeout: 30_000 })
    assert.equal(
      await guest.locator('[data-chat-message="own"]').filter({ hasText: 'Could you repeat the last part?' }).count(),
      1,
    )
  })

  await check('the first upload fails on the server; the audio stays cached chunk by chunk', async () => {
    await submitSessionToFail()
    await page.getByText('Upload failed', { exact: true }).waitFor()
    cached = await cachedRecordingHash()
    assert.ok(cached.chunks >= 3, `${cached.chunks} chunks cached`)
  })

  await check('the retry attaches to the same session, and the server holds its audio byte for byte', async () => {
    await page.getByRole('button', { name: 'Retry Upload' }).click()
    await page.waitForURL((url) => url.pathname === '/notetaker-dashboard', { timeout: 60_000 })
    const sessions = (await callAs('GET', '/self/sessions')).json.data
    assert.deepEqual(
      sessions.map((session) => session.id),
      [bookingId],
    )
    const detail = (await callAs('GET', `/self/sessions/${bookingId}`)).json.data
    assert.equal(detail.title, 'Genetics seminar')
    const stored = await storedAudio(bookingId)
    assert.equal(sha256(stored), cached.hash)
    const left = await cachedRecordingHash()
    assert.equal(left.chunks, 0, 'the cached copy goes once the upload completed')
  })

  await check('the caption room keeps the transcript with its correction, and the end flag', async () => {
    const room = await readCaptionRoom(collab.url, bookingId, callAs, site.url)
    assert.match(room.transcript, /^Corrected: /)
    assert.match(room.transcript, captionPattern)
    assert.equal(room.sessionEnded, 'true')
  })

  await check('leaving a running session asks first: Stay keeps it, Leave anyway leaves it', async () => {
    await page.locator(`[data-live-session="${leaveBookingId}"]`).click()
    await page.waitForURL((url) => url.pathname === `/captioner/${leaveBookingId}`)
    await page.getByText('Syncing').waitFor({ timeout: 30_000 })
    await controls().getByRole('button', { name: 'Start captioning' }).click()
    await page.locator('[data-caption-state="running"]').waitFor({ timeout: 30_000 })
    const home = page.getByRole('navigation', { name: 'Site navigation' }).getByRole('button', { name: 'Home' })
    const dialog = page.getByRole('dialog', { name: 'Leave session?' })
    await home.click()
    await dialog.getByRole('button', { name: 'Stay' }).click()
    await dialog.waitFor({ state: 'detached' })
    assert.equal(new URL(page.url()).pathname, `/captioner/${leaveBookingId}`)
    await page.locator('[data-caption-state="running"]').waitFor()
    await home.click()
    await dialog.getByRole('button', { name: 'Leave anyway' }).click()
    await page.waitForURL((url) => url.pathname === '/notetaker-dashboard')
  })

  await check('Start clicked twice at once captions and records once; all it recorded is submitted', async () => {
    await openBooking(doubleStartBookingId)
    const recordersBefore = await page.evaluate(() => window.__mediaRecorders.length)
    const clicked = Date.now()
    // Both clicks in one task, before the page can draw the first one.
    await page.evaluate(() => {
      const toolbar = document.querySelector('[role="toolbar"][aria-label="Captioning controls"]')
      const start = [...(toolbar?.querySelectorAll('button') ?? [])].find(
        (button) => button.textContent?.trim() === 'Start captioning',
      )
      if (!start) throw new Error('no Start captioning button')
      start.click()
      start.click()
    })
    await page.locator('[data-caption-state="running"]').waitFor({ timeout: 30_000 })
    const running = Date.now()
    await transcript().filter({ hasText: captionPattern }).waitFor({ timeout: 90_000 })
    assert.equal(await page.evaluate(() => window.__mediaRecorders.length), recordersBefore + 1)
    const ending = Date.now()
    await submitSession()
    const submitted = Date.now()
    const decoded = await decodeWebmOpus(await storedAudio(doubleStartBookingId))
    const [least, most] = [secondsBetween(running, ending) - 1.5, secondsBetween(clicked, submitted) + 1.5]
    assert.ok(least <= decoded.seconds && decoded.seconds <= most, `${decoded.seconds} s, not in [${least}, ${most}]`)
  })

  await check(
    'a recorder that stops by itself pauses the session with its note; Resume is off, and what it recorded submits',
    async () => {
      await openBooking(haltBookingId)
      const clicked = Date.now()
      await controls().getByRole('button', { name: 'Start captioning' }).click()
      await page.locator('[data-caption-state="running"]').waitFor({ timeout: 30_000 })
      const running = Date.now()
      await transcript().filter({ hasText: captionPattern }).waitFor({ timeout: 90_000 })
      await page.evaluate(() => window.__mediaRecorders.at(-1).stop())
      const halted = Date.now()
      await page.getByText('The recording stopped by itself.', { exact: false }).waitFor()
      await page.locator('[data-caption-state="paused"]').waitFor()
      await controls().getByText('Session paused — audio is preserved').waitFor()
      assert.ok(await controls().getByRole('button', { name: 'Resume' }).isDisabled())
      await submitSession()
      const decoded = await decodeWebmOpus(await storedAudio(haltBookingId))
      const [least, most] = [secondsBetween(running, halted) - 1.5, secondsBetween(clicked, halted) + 1.5]
      assert.ok(least <= decoded.seconds && decoded.seconds <= most, `${decoded.seconds} s, not in [${least}, ${most}]`)
    },
  )

  await check('a submit while Resume still connects reaches the home page, with the audio', async () => {
    await openBooking(pendingResumeBookingId)
    await controls().getByRole('button', { name: 'Start captioning' }).click()
    await page.locator('[data-caption-state="running"]').waitFor({ timeout: 30_000 })
    await transcript().filter({ hasText: captionPattern }).waitFor({ timeout: 90_000 })
    await controls().getByRole('button', { name: 'Pause' }).click()
    await page.locator('[data-caption-state="paused"]').waitFor()
    // The captioning token is kept waiting so that the resume is still under way when the
    // submission begins, and the upload so that the resume settles while the submission goes on.
    assert.equal((await server.api('POST', '/__test/holds', { path: '/self/tokens/live-captioning' })).status, 200)
    const isUpload = (url) => url.pathname === '/self/uploads'
    let releaseUpload = /** @type {(value?: unknown) => void} */ (() => {})
    const uploadReleased = new Promise((resolve) => (releaseUpload = resolve))
    const holdUpload = async (route) => {
      if (route.request().method() !== 'POST') return route.fallback()
      await uploadReleased
      return route.fallback()
    }
    await page.route(isUpload, holdUpload)
    try {
      await controls().getByRole('button', { name: 'Resume' }).click()
      await controls().getByRole('button', { name: 'Connecting' }).waitFor()
      const uploadAsked = page.waitForRequest(
        (request) => isUpload(new URL(request.url())) && request.method() === 'POST',
        { timeout: 60_000 },
      )
      await controls().getByRole('button', { name: 'End session' }).click()
      await page.getByRole('dialog', { name: 'End session?' }).getByRole('button', { name: 'Submit recording' }).click()
      await uploadAsked
      await server.api('DELETE', '/__test/holds')
      // The resume has settled, whether it connected late or gave up.
      await controls().getByRole('button', { name: 'Connecting' }).waitFor({ state: 'detached', timeout: 30_000 })
    } finally {
      await server.api('DELETE', '/__test/holds')
      releaseUpload()
    }
    await page.unroute(isUpload, holdUpload)
    await page.waitForURL((url) => url.pathname === '/notetaker-dashboard', { timeout: 60_000 })
    const decoded = await decodeWebmOpus(await storedAudio(pendingResumeBookingId))
    assert.ok(decoded.seconds > 1, `${decoded.seconds} s`)
    await page.locator('[data-upload-overlay]').waitFor({ state: 'detached' })
  })

  await check(
    'a cache that lost a chunk and cannot take the whole recording: the retry uploads the recording in memory, byte for byte',
    async () => {
      const recoveryId = `captioner-${holedCacheBookingId}`
      const cachedChunks = () => inPage(page, cachedChunkCountOfBody(recoveryId))
      await openBooking(holedCacheBookingId)
      await controls().getByRole('button', { name: 'Start captioning' }).click()
      await page.locator('[data-caption-state="running"]').waitFor({ timeout: 30_000 })
      await waitUntil('a chunk cached', async () => (await cachedChunks()) >= 1, 30_000)
      // A chunk that cannot be written, then the cache takes chunks again: a hole in its copy.
      await page.evaluate(() => (window.__failRecoveryWrites.chunks = true))
      await notCachedWarning().waitFor({ timeout: 30_000 })
      const beforeHole = await cachedChunks()
      await page.evaluate(() => (window.__failRecoveryWrites.chunks = false))
      await waitUntil('a chunk cached after the hole', async () => (await cachedChunks()) > beforeHole, 30_000)
      await page.evaluate(() => (window.__failRecoveryWrites.blobs = true))
      try {
        await submitSessionToFail()
      } finally {
        await page.evaluate(() => (window.__failRecoveryWrites.blobs = false))
      }
      const inMemory = await recordedHash()
      assert.notEqual((await cachedRecordingHash(recoveryId)).hash, inMemory)
      await page.getByRole('button', { name: 'Retry Upload' }).click()
      await page.waitForURL((url) => url.pathname === '/notetaker-dashboard', { timeout: 60_000 })
      assert.equal(sha256(await storedAudio(holedCacheBookingId)), inMemory)
      assert.equal(await cachedChunks(), 0)
    },
  )

  await check(
    'a recovery cache that cannot be opened: Start records in memory, says so, and the retry uploads it',
    async () => {
      await openBooking(unreadableCacheBookingId)
      await notCachedWarning().waitFor({ state: 'detached', timeout: 30_000 })
      await page.evaluate(() => (window.__recoveryCacheUnreadable = true))
      try {
        await controls().getByRole('button', { name: 'Start captioning' }).click()
        await page.locator('[data-caption-state="running"]').waitFor({ timeout: 30_000 })
        await notCachedWarning().waitFor({ timeout: 30_000 })
        await transcript().filter({ hasText: captionPattern }).waitFor({ timeout: 90_000 })
        await submitSessionToFail()
        const inMemory = await recordedHash()
        await page.getByRole('button', { name: 'Retry Upload' }).click()
        await page.waitForURL((url) => url.pathname === '/notetaker-dashboard', { timeout: 60_000 })
        assert.equal(sha256(await storedAudio(unreadableCacheBookingId)), inMemory)
      } finally {
        await page.evaluate(() => (window.__recoveryCacheUnreadable = false))
      }
    },
  )

  await check('the pages reported no errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await guestBrowser.close()
  await stop()
  await rm(workDir, { recursive: true, force: true })
}
finish()
