// The record page in Debian's Chromium with its fake microphone, against a production build
// and a local talvane-server: record, pause, resume, bookmark and save into a folder; discard;
// a recording that goes on while another page is shown; a recording left by a closed tab.
import assert from 'node:assert/strict'
import { chromiumArgs, keepMediaRecorders, launchBrowser } from './lib/browser.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { pointAtServers, sharedFrontEnd } from './lib/journey-build.mjs'
import { decodeWebmOpus, sameWebmMedia } from './lib/media-check.mjs'
import {
  cachedChunkCountOfBody,
  cachedRecordingBody,
  failRecoveryWritesOnDemand,
  inPage,
} from './lib/recovery-cache.mjs'
import { serveDirectory } from './lib/serve.mjs'
import { findNativeBuildDir, signUpAccount, startServer } from './lib/talvane-server.mjs'

const nativeBuild = findNativeBuildDir()
if (!nativeBuild) {
  console.error('record-page: no talvane-server found (pass the CMake build folder or set TALVANE_BUILD_DIR)')
  process.exit(1)
}

const { check, finish } = createChecks('record-page')
const site = await serveDirectory(sharedFrontEnd())
const server = await startServer(nativeBuild, { allowedOrigins: [site.url] })
const { context, close } = await launchBrowser({
  args: [
    ...chromiumArgs,
    '--use-fake-device-for-media-stream',
    '--use-fake-ui-for-media-stream',
    '--autoplay-policy=no-user-gesture-required',
  ],
  permissions: ['microphone'],
})
await pointAtServers(context, server.url)
// Every microphone the page opens, so that one can be ended as an unplugged device ends.
await context.addInitScript(() => {
  window.__microphones = []
  const open = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices)
  navigator.mediaDevices.getUserMedia = async (constraints) => {
    const stream = await open(constraints)
    window.__microphones.push(stream)
    return stream
  }
})
await keepMediaRecorders(context)
await failRecoveryWritesOnDemand(context)
let page = await context.newPage()
const pageErrors = []
const watch = (watched) => watched.on('pageerror', (error) => pageErrors.push(error.message))
watch(page)

const password = 'Corr3ct-Horse'
const token = await signUpAccount(server, {
  firstName: 'Rosa',
  lastName: 'Recorder',
  email: 'rosa@example.com',
  password,
})

async function asUser(method, path, body) {
  const answer = await fetch(server.url + path, {
    method,
    headers: { Authorization: `Bearer ${token}`, ...(body ? { 'Content-Type': 'application/json' } : {}) },
    body: body ? JSON.stringify(body) : undefined,
  })
  return (await answer.json()).data
}

async function storedFile(uploadId) {
  const address = await asUser('GET', `/self/uploads/${uploadId}/get-presigned-url`)
  return Buffer.from(await (await fetch(address)).arrayBuffer())
}

const onPath = (path) => page.waitForURL((url) => url.pathname === path)
const controls = () => page.getByRole('toolbar', { name: 'Recording controls' })

/** Seconds on the control bar's timer, once they have reached `atLeast`. */
async function elapsedReaches(atLeast) {
  await page.waitForFunction((seconds) => {
    const text = document.querySelector('[data-testid="recording-elapsed"]')?.textContent ?? ''
    const total = text.split(':').reduce((sum, part) => sum * 60 + Number(part), 0)
    return total >= seconds
  }, atLeast)
}

async function startRecording(title) {
  await page.goto(`${site.url}/record`)
  await controls().getByRole('button', { name: 'Start recording' }).waitFor()
  if (title) await page.getByRole('textbox', { name: 'Session title' }).fill(title)
  await controls().getByRole('button', { name: 'Start recording' }).click()
  await page.locator('[data-recording-state="recording"]').waitFor()
}

const pendingEntries = () =>
  page.evaluate(
    () =>
      JSON.parse(localStorage.getItem('qv-upload-recovery') ?? '{"state":{"pendingSessions":[]}}').state
        .pendingSessions,
  )

async function sessionsTitled(title) {
  const sessions = await asUser('GET', '/self/sessions')
  return sessions.filter((session) => session.title === title)
}

async function saveAs(title) {
  await controls().getByRole('button', { name: 'Finish recording' }).click()
  const dialog = page.getByRole('dialog', { name: 'Save Session' })
  await dialog.waitFor()
  await dialog.getByPlaceholder('New session').fill(title)
  await dialog.getByRole('button', { name: 'Save' }).click()
}

async function logIn() {
  await page.goto(`${site.url}/login`)
  await page.getByPlaceholder('Email').fill('rosa@example.com')
  await page.getByPlaceholder('Password').fill(password)
  // Remembered, so that a tab opened later is still signed in as the same user.
  await page.getByRole('checkbox', { name: 'Remember me' }).check()
  await page.getByRole('button', { name: 'Log in' }).click()
  await page.waitForURL((url) => url.pathname !== '/login')
}

try {
  await check('signs in', logIn)

  await check('the notes panel holds the note editor, ready for typing', async () => {
    await page.goto(`${site.url}/record`)
    const editor = page.locator('[data-panel="notes-editor"] [contenteditable="true"]')
    await editor.click()
    await page.keyboard.type('Mitosis has four phases')
    await page.locator('[data-panel="notes-editor"]').getByText('Mitosis has four phases').waitFor()
  })

  await check('the Start and Finish buttons sit inside the control bar, its meter spans the bar above it', async () => {
    await page.goto(`${site.url}/record`)
    const inside = async (name) => {
      const bar = await controls().boundingBox()
      const button = await controls().getByRole('button', { name }).boundingBox()
      const meter = await page.getByTestId('floating-controls').locator('canvas').first().boundingBox()
      assert.ok(
        button.x >= bar.x && button.x + button.width <= bar.x + bar.width,
        `"${name}" spans ${button.x}–${button.x + button.width}, the bar ${bar.x}–${bar.x + bar.width}`,
      )
      assert.ok(
        Math.abs(meter.x - bar.x) <= 1 && Math.abs(meter.width - bar.width) <= 1 && meter.y + meter.height <= bar.y,
        `the meter spans ${meter.x}–${meter.x + meter.width} above the bar's ${bar.x}–${bar.x + bar.width}`,
      )
    }
    await controls().getByRole('button', { name: 'Start recording' }).waitFor()
    await inside('Start recording')
    await controls().getByRole('button', { name: 'Start recording' }).click()
    await page.locator('[data-recording-state="recording"]').waitFor()
    await inside('Finish recording')
    await controls().getByRole('button', { name: 'Discard recording' }).click()
    await page.getByTestId('discard-confirm').click()
    await onPath('/dashboard')
  })

  await check(
    'record, pause, resume and a bookmark: saved into the folder with its upload, duration and bookmark',
    async () => {
      const folder = await asUser('POST', '/self/folders', { title: 'Biology', localFolderId: 'f-1' })
      await page.goto(`${site.url}/record?folderId=${folder.id}`)
      const startedAt = Date.now()
      await controls().getByRole('button', { name: 'Start recording' }).click()
      await page.locator('[data-recording-state="recording"]').waitFor()
      await elapsedReaches(2)
      await controls().getByRole('button', { name: 'Pause recording' }).click()
      await page.locator('[data-recording-state="paused"]').waitFor()
      await controls().getByRole('button', { name: 'Resume recording' }).click()
      await page.locator('[data-recording-state="recording"]').waitFor()
      await elapsedReaches(3)
      await controls().getByRole('button', { name: 'Add bookmark' }).click()
      await page.getByText('Bookmark added').waitFor()
      await elapsedReaches(5)
      await saveAs('  Cell biology  ')
      const wallMs = Date.now() - startedAt
      await onPath(`/folder/${folder.id}`)
      await page.getByText('Recording saved successfully').waitFor()

      const [session] = await sessionsTitled('Cell biology')
      assert.ok(session, 'the session exists under its trimmed title')
      const detail = await asUser('GET', `/self/sessions/${session.id}`)
      assert.equal(detail.folderId, folder.id)
      assert.equal(detail.uploads.length, 1)
      const [upload] = detail.uploads
      // At least the five recorded seconds, at most the time the test spent from Start to Save.
      assert.ok(upload.duration >= 5000 && upload.duration <= wallMs, `duration ${upload.duration} ms in ${wallMs} ms`)
      const bookmarks = await asUser('GET', `/self/uploads/${upload.id}/bookmarks`)
      assert.equal(bookmarks.length, 1)
      assert.ok(
        bookmarks[0].timestamp >= 3000 && bookmarks[0].timestamp < 5000,
        `bookmark at ${bookmarks[0].timestamp} ms`,
      )
      const decoded = await decodeWebmOpus(await storedFile(upload.id))
      assert.equal(decoded.docType, 'webm')
      assert.ok(
        Math.abs(decoded.seconds - upload.duration / 1000) < 1.5,
        `decoded ${decoded.seconds} s for ${upload.duration} ms`,
      )
      assert.deepEqual(await pendingEntries(), [])
    },
  )

  await check('discard asks first, then leaves nothing cached and no session', async () => {
    await startRecording('Thrown away')
    await page.waitForFunction(() => (localStorage.getItem('qv-upload-recovery') ?? '').includes('durationMs'))
    const [discarded] = (await pendingEntries()).filter((entry) => entry.title === 'Thrown away')
    await controls().getByRole('button', { name: 'Discard recording' }).click()
    await page.getByTestId('discard-confirm').click()
    await onPath('/dashboard')
    await page.getByText('Recording discarded').waitFor()
    assert.deepEqual(await pendingEntries(), [])
    // The entry goes first, then its chunks.
    const chunksLeft = () => inPage(page, cachedChunkCountOfBody(discarded.recoveryId))
    await waitUntil('no cached chunk of the discarded recording', async () => (await chunksLeft()) === 0)
    assert.deepEqual(await sessionsTitled('Thrown away'), [])
  })

  await check('a recording goes on while the dashboard shows and is taken over on return', async () => {
    await startRecording('Carried over')
    await elapsedReaches(2)
    await page.getByRole('navigation', { name: 'Site navigation' }).getByRole('button', { name: 'Home' }).click()
    await onPath('/dashboard')
    // Chunks keep arriving in the cache while no record page is shown.
    const before = (await pendingEntries())[0]?.durationMs ?? 0
    await page.waitForFunction(
      (ms) =>
        JSON.parse(localStorage.getItem('qv-upload-recovery')).state.pendingSessions.some(
          (entry) => entry.durationMs >= ms + 2000,
        ),
      before,
    )
    await page.goBack()
    await onPath('/record')
    await page.locator('[data-recording-state="recording"]').waitFor()
    assert.equal(await page.getByRole('textbox', { name: 'Session title' }).inputValue(), 'Carried over')
    await elapsedReaches(5)
    const entries = await pendingEntries()
    assert.equal(entries.length, 1, 'one cache for the one recording')
    await saveAs('Carried over')
    await onPath('/dashboard')
    const [session] = await sessionsTitled('Carried over')
    const [upload] = (await asUser('GET', `/self/sessions/${session.id}`)).uploads
    assert.ok(upload.duration >= 5000, `duration ${upload.duration} ms covers the time away`)
    const decoded = await decodeWebmOpus(await storedFile(upload.id))
    assert.ok(decoded.seconds >= 4.5, `decoded ${decoded.seconds} s`)
  })

  await check('a recording left by a closed tab is recovered from its cache and uploaded', async () => {
    await startRecording('Left behind')
    await page.waitForFunction(() =>
      JSON.parse(
        localStorage.getItem('qv-upload-recovery') ?? '{"state":{"pendingSessions":[]}}',
      ).state.pendingSessions.some((entry) => entry.durationMs >= 3000),
    )
    const [entry] = await pendingEntries()
    await page.close({ runBeforeUnload: false })
    page = await context.newPage()
    watch(page)
    await page.goto(`${site.url}/record?recover=${encodeURIComponent(entry.recoveryId)}`)
    const dialog = page.getByRole('dialog', { name: 'Save Session' })
    await dialog.waitFor()
    assert.equal(await dialog.getByPlaceholder('New session').inputValue(), 'Left behind')
    await dialog.getByRole('button', { name: 'Save' }).click()
    await onPath('/dashboard')
    const [session] = await sessionsTitled('Left behind')
    const [upload] = (await asUser('GET', `/self/sessions/${session.id}`)).uploads
    const decoded = await decodeWebmOpus(await storedFile(upload.id))
    assert.ok(decoded.seconds >= 2.5, `decoded ${decoded.seconds} s`)
    assert.deepEqual(await pendingEntries(), [])
  })

  await check('a microphone that goes mid-recording says so, and what was recorded saves and plays', async () => {
    await startRecording('Unplugged')
    await elapsedReaches(3)
    // The fake microphone cannot be unplugged: its track is stopped and reports the end a device's loss brings.
    await page.evaluate(() => {
      for (const track of window.__microphones.flatMap((stream) => stream.getAudioTracks())) {
        track.stop()
        track.dispatchEvent(new Event('ended'))
      }
    })
    await page.getByText('The microphone was disconnected.', { exact: false }).waitFor()
    const dialog = page.getByRole('dialog', { name: 'Save Session' })
    await dialog.waitFor()
    await dialog.getByPlaceholder('New session').fill('Unplugged')
    await dialog.getByRole('button', { name: 'Save' }).click()
    await onPath('/dashboard')
    const [session] = await sessionsTitled('Unplugged')
    const [upload] = (await asUser('GET', `/self/sessions/${session.id}`)).uploads
    assert.ok(upload.duration >= 3000, `duration ${upload.duration} ms`)
    const decoded = await decodeWebmOpus(await storedFile(upload.id))
    assert.ok(decoded.seconds >= 2.5, `decoded ${decoded.seconds} s`)
    assert.deepEqual(await pendingEntries(), [])
  })

  await check(
    'a recorder that stops by itself says so, not that the disk failed; what was recorded saves',
    async () => {
      await startRecording('Stopped alone')
      await elapsedReaches(3)
      await page.evaluate(() => window.__mediaRecorders.at(-1).stop())
      await page.getByText('The recording stopped by itself.', { exact: false }).waitFor()
      assert.equal(await page.getByText('could not be kept safe', { exact: false }).count(), 0)
      const dialog = page.getByRole('dialog', { name: 'Save Session' })
      await dialog.waitFor()
      await dialog.getByRole('button', { name: 'Save' }).click()
      await onPath('/dashboard')
      const [session] = await sessionsTitled('Stopped alone')
      const [upload] = (await asUser('GET', `/self/sessions/${session.id}`)).uploads
      assert.ok(upload.duration >= 3000, `duration ${upload.duration} ms`)
      const decoded = await decodeWebmOpus(await storedFile(upload.id))
      assert.ok(decoded.seconds >= 2.5, `decoded ${decoded.seconds} s`)
      assert.deepEqual(await pendingEntries(), [])
    },
  )

  await check(
    'a save whose whole-file cache and upload both fail keeps the recording: after leaving it is on the recovery page and recovers byte for byte',
    async () => {
      await startRecording('Kept through failures')
      await elapsedReaches(3)
      await page.evaluate(() => (window.__failRecoveryWrites.blobs = true))
      const refuseUpload = (route) =>
        route.request().method() === 'POST' ? route.fulfill({ status: 503, body: '{}' }) : route.continue()
      await page.route(`${server.url}/self/uploads`, refuseUpload)
      await saveAs('Kept through failures')
      await page.getByText('Failed to save recording. Please try again.').waitFor()
      await page.getByRole('navigation', { name: 'Site navigation' }).getByRole('button', { name: 'Home' }).click()
      await onPath('/dashboard')
      await page.evaluate(() => (window.__failRecoveryWrites.blobs = false))
      await page.unroute(`${server.url}/self/uploads`, refuseUpload)

      await page.goto(`${site.url}/recovery`)
      const recover = page.getByRole('button', { name: 'Recover "Kept through failures"' })
      await recover.waitFor()
      const [entry] = (await pendingEntries()).filter((pending) => pending.title === 'Kept through failures')
      // What the recorder handed out, as the cache holds it.
      const cached = Buffer.from(await inPage(page, cachedRecordingBody(entry.recoveryId)), 'base64')
      assert.ok(cached.length > 1000, `${cached.length} bytes cached`)
      await recover.click()
      await page.getByText('"Kept through failures" uploaded successfully').waitFor()
      const sessions = await sessionsTitled('Kept through failures')
      const details = await Promise.all(sessions.map((session) => asUser('GET', `/self/sessions/${session.id}`)))
      const uploads = details.flatMap((detail) => detail.uploads)
      assert.equal(uploads.length, 1, 'one upload: the recovered recording')
      const stored = await storedFile(uploads[0].id)
      assert.ok(sameWebmMedia(stored, cached), 'the server holds the recorded media, block for block, as cached')
      const decoded = await decodeWebmOpus(stored)
      assert.ok(decoded.seconds >= 2.5, `decoded ${decoded.seconds} s`)
      assert.deepEqual(
        (await pendingEntries()).filter((pending) => pending.title === 'Kept through failures'),
        [],
      )
    },
  )

  await check(
    'a recording made on the page after a save whose cache and upload both failed is a recording of its own: the first stays on the recovery page and recovers byte for byte',
    async () => {
      await startRecording('First attempt')
      await elapsedReaches(3)
      await page.evaluate(() => (window.__failRecoveryWrites.blobs = true))
      const refuseUpload = (route) =>
        route.request().method() === 'POST' ? route.fulfill({ status: 503, body: '{}' }) : route.continue()
      await page.route(`${server.url}/self/uploads`, refuseUpload)
      await saveAs('First attempt')
      await page.getByText('Failed to save recording. Please try again.').waitFor()
      await page.evaluate(() => (window.__failRecoveryWrites.blobs = false))
      await page.unroute(`${server.url}/self/uploads`, refuseUpload)
      const [first] = (await pendingEntries()).filter((pending) => pending.title === 'First attempt')
      assert.ok(first, 'the first recording is listed')
      const cached = Buffer.from(await inPage(page, cachedRecordingBody(first.recoveryId)), 'base64')
      assert.ok(cached.length > 1000, `${cached.length} bytes cached`)

      // Again, without leaving the page.
      assert.equal(new URL(page.url()).pathname, '/record')
      await controls().getByRole('button', { name: 'Start recording' }).click()
      await page.locator('[data-recording-state="recording"]').waitFor()
      await elapsedReaches(3)
      await saveAs('Second attempt')
      await onPath('/dashboard')
      await page.getByText('Recording saved successfully').waitFor()
      const [second] = await sessionsTitled('Second attempt')
      assert.ok(second, 'the second recording is a session of its own')
      const secondUploads = (await asUser('GET', `/self/sessions/${second.id}`)).uploads
      assert.equal(secondUploads.length, 1)

      await page.goto(`${site.url}/recovery`)
      const recover = page.getByRole('button', { name: 'Recover "First attempt"' })
      await recover.waitFor()
      const kept = Buffer.from(await inPage(page, cachedRecordingBody(first.recoveryId)), 'base64')
      assert.ok(
        kept.equals(cached),
        `the cache holds the first recording as it was (${kept.length} of ${cached.length} bytes)`,
      )
      await recover.click()
      await page.getByText('"First attempt" uploaded successfully').waitFor()
      const firstSessions = await sessionsTitled('First attempt')
      const details = await Promise.all(firstSessions.map((session) => asUser('GET', `/self/sessions/${session.id}`)))
      const uploads = details.flatMap((detail) => detail.uploads)
      assert.equal(uploads.length, 1, 'one upload: the recovered recording')
      assert.ok(
        sameWebmMedia(await storedFile(uploads[0].id), cached),
        'the server holds the first recording as cached',
      )
      assert.deepEqual(await pendingEntries(), [])
    },
  )

  await check('ten pauses and resumes leave a bookmark within 100 ms of its recorded time', async () => {
    await startRecording('Paused often')
    // When each control was pressed, by the page's clock.
    await page.evaluate(() => {
      window.__presses = []
      document.addEventListener(
        'click',
        (event) => {
          const label = event.target instanceof Element ? event.target.closest('button')?.ariaLabel : null
          if (label) window.__presses.push({ label, at: performance.now() })
        },
        true,
      )
    })
    const pauseFor = (ms) => new Promise((resolve) => setTimeout(resolve, ms))
    for (let cycle = 0; cycle < 10; cycle += 1) {
      // Stretches that end part-way through a second, where a restarted counter loses time.
      await pauseFor(650 + cycle * 37)
      await controls().getByRole('button', { name: 'Pause recording' }).click()
      await page.locator('[data-recording-state="paused"]').waitFor()
      await pauseFor(200)
      await controls().getByRole('button', { name: 'Resume recording' }).click()
      await page.locator('[data-recording-state="recording"]').waitFor()
    }
    await pauseFor(1300)
    await controls().getByRole('button', { name: 'Add bookmark' }).click()
    await page.getByText('Bookmark added').first().waitFor()
    await pauseFor(1200)
    await saveAs('Paused often')
    await onPath('/dashboard')
    const presses = await page.evaluate(() => window.__presses)
    const at = (label) => presses.findLast((press) => press.label === label).at
    const [session] = await sessionsTitled('Paused often')
    const [upload] = (await asUser('GET', `/self/sessions/${session.id}`)).uploads
    const [bookmark] = await asUser('GET', `/self/uploads/${upload.id}/bookmarks`)
    // Nothing was paused between the bookmark and Finish: it lies that far before the recording's end.
    const expected = upload.duration - (at('Finish recording') - at('Add bookmark'))
    assert.ok(
      Math.abs(bookmark.timestamp - expected) <= 100,
      `bookmark at ${bookmark.timestamp} ms; ${Math.round(expected)} ms of recording had passed (duration ${upload.duration} ms)`,
    )
  })

  await check('the pages reported no errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await close()
  await server.stop()
  await site.close()
}
finish()
