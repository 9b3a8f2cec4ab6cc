// The screen record page in Debian's Chromium, which picks the screen itself
// (--auto-select-desktop-capture-source) and has a fake microphone, against a production
// build and a local talvane-server: 5 s recorded and saved as a session whose WebM has a
// video and an audio track that GStreamer reads, 4 to 6 s long; leaving asks first.
import assert from 'node:assert/strict'
import { chromiumArgs, keepMediaRecorders, launchBrowser } from './lib/browser.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { pointAtServers, sharedFrontEnd } from './lib/journey-build.mjs'
import { decodeWebmOpus, decodeWebmVideo, sameWebmMedia, webmHeaderDuration } from './lib/media-check.mjs'
import {
  cachedChunkCountOfBody,
  cachedRecordingBody,
  failRecoveryWritesOnDemand,
  inPage,
} from './lib/recovery-cache.mjs'
import { serveDirectory } from './lib/serve.mjs'
import { findNativeBuildDir, startServer } from './lib/talvane-server.mjs'

const nativeBuild = findNativeBuildDir()
if (!nativeBuild) {
  console.error('screen-record-page: no talvane-server found (pass the CMake build folder or set TALVANE_BUILD_DIR)')
  process.exit(1)
}

const { check, finish } = createChecks('screen-record-page')
const site = await serveDirectory(sharedFrontEnd())
const server = await startServer(nativeBuild, { allowedOrigins: [site.url] })
const { context, close } = await launchBrowser({
  args: [
    ...chromiumArgs,
    '--use-fake-device-for-media-stream',
    '--use-fake-ui-for-media-stream',
    '--auto-select-desktop-capture-source=Entire screen',
    '--autoplay-policy=no-user-gesture-required',
  ],
  permissions: ['microphone'],
})
await pointAtServers(context, server.url)
await failRecoveryWritesOnDemand(context)
await keepMediaRecorders(context)
// A share that fails to start on demand, as a screen that cannot be captured fails.
await context.addInitScript(() => {
  window.__failNextShare = false
  const share = navigator.mediaDevices.getDisplayMedia.bind(navigator.mediaDevices)
  navigator.mediaDevices.getDisplayMedia = async (constraints) => {
    if (!window.__failNextShare) return share(constraints)
    window.__failNextShare = false
    throw new DOMException('Could not start video source', 'NotReadableError')
  }
})
const page = await context.newPage()
const pageErrors = []
page.on('pageerror', (error) => pageErrors.push(error.message))

const password = 'Corr3ct-Horse'
const signedUp = await server.api('POST', '/users', {
  firstName: 'Sam',
  lastName: 'Screen',
  name: 'Sam Screen',
  email: 'sam@example.com',
  password,
  location: 'GB',
})
assert.equal(signedUp.status, 201, JSON.stringify(signedUp.json))
const token = signedUp.json.data.auth.accessToken

async function asUser(method, path) {
  const answer = await fetch(server.url + path, { method, headers: { Authorization: `Bearer ${token}` } })
  return (await answer.json()).data
}

const controls = () => page.getByRole('toolbar', { name: 'Recording controls' })
const pendingEntries = () =>
  page.evaluate(
    () =>
      JSON.parse(localStorage.getItem('qv-upload-recovery') ?? '{"state":{"pendingSessions":[]}}').state
        .pendingSessions,
  )

async function storedFile(uploadId) {
  const address = await asUser('GET', `/self/uploads/${uploadId}/get-presigned-url`)
  return Buffer.from(await (await fetch(address)).arrayBuffer())
}

const sessionsTitled = async (title) =>
  (await asUser('GET', '/self/sessions')).filter((session) => session.title === title)

async function startRecording(title) {
  await page.goto(`${site.url}/screen-record`)
  await page.getByRole('textbox', { name: 'Session title' }).fill(title)
  await controls().getByRole('button', { name: 'Start recording' }).click()
  await page.getByText('Recording in progress').waitFor()
}

async function saveAs(title) {
  await controls().getByRole('button', { name: 'Finish recording' }).click()
  const dialog = page.getByRole('dialog', { name: 'Save screen recording' })
  await dialog.waitFor()
  await dialog.getByRole('textbox', { name: 'Session title' }).fill(title)
  await dialog.getByRole('button', { name: 'Save recording' }).click()
}

/** Waits until the recording titled `title` has `seconds` of chunks cached: a busy machine's capture may start late. */
async function cachedReaches(title, seconds) {
  await page.waitForFunction(
    ([wanted, ms]) =>
      JSON.parse(
        localStorage.getItem('qv-upload-recovery') ?? '{"state":{"pendingSessions":[]}}',
      ).state.pendingSessions.some((entry) => entry.title === wanted && entry.durationMs >= ms),
    [title, seconds * 1000],
    { timeout: 120_000 },
  )
}

async function elapsedReaches(atLeast) {
  await page.waitForFunction((seconds) => {
    const text = document.querySelector('[data-testid="recording-elapsed"]')?.textContent ?? ''
    return text.split(':').reduce((sum, part) => sum * 60 + Number(part), 0) >= seconds
  }, atLeast)
}

try {
  await check('signs in', async () => {
    await page.goto(`${site.url}/login`)
    await page.getByPlaceholder('Email').fill('sam@example.com')
    await page.getByPlaceholder('Password').fill(password)
    await page.getByRole('button', { name: 'Log in' }).click()
    await page.waitForURL((url) => url.pathname !== '/login')
  })

  await check(
    'the bar nudges 8 px; the notes panel opens for typing and its handle sizes it within the view',
    async () => {
      await page.goto(`${site.url}/screen-record`)
      const section = page.getByRole('region', { name: 'Recording controls' })
      const before = await section.boundingBox()
      await controls().getByRole('button', { name: 'Move toolbar' }).click()
      await controls().getByRole('button', { name: 'Move toolbar up' }).click()
      const after = await section.boundingBox()
      assert.equal(Math.round(before.y - after.y), 8)
      assert.equal(Math.round(after.x), Math.round(before.x))
      await page.keyboard.press('Escape')
      await controls().getByRole('button', { name: 'Move toolbar' }).waitFor()

      await controls().getByRole('button', { name: 'Show session notes' }).click()
      const editor = page.locator('[data-panel="notes-editor"] [contenteditable="true"]')
      await editor.click()
      await page.keyboard.type('Point to revisit')
      await page.getByText('Point to revisit').waitFor()
      const handle = page.getByRole('separator', { name: 'Notes panel resize handle' })
      assert.equal(await handle.getAttribute('aria-valuenow'), '320')
      await handle.focus()
      await page.keyboard.press('Home')
      assert.equal(await handle.getAttribute('aria-valuenow'), '258')
      await page.keyboard.press('ArrowLeft')
      assert.equal(await handle.getAttribute('aria-valuenow'), '274')
      await page.keyboard.press('End')
      const viewWidth = Number(await handle.getAttribute('aria-valuemax'))
      assert.equal(await handle.getAttribute('aria-valuenow'), String(viewWidth))
      assert.equal(await handle.getAttribute('aria-valuetext'), `${viewWidth} pixels`)
      // Dragging to the left widens the panel, never past the limits.
      await page.keyboard.press('Home')
      const box = await handle.boundingBox()
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2)
      await page.mouse.down()
      await page.mouse.move(box.x + box.width / 2 - 40, box.y + box.height / 2)
      await page.mouse.up()
      assert.equal(await handle.getAttribute('aria-valuenow'), '298')
      await controls().getByRole('button', { name: 'Hide session notes' }).click()
      await handle.waitFor({ state: 'detached' })
    },
  )

  await check('5 s of the screen saved as a session: a WebM with video and audio, 4 to 6 s long', async () => {
    await page.goto(`${site.url}/screen-record`)
    await page.getByRole('textbox', { name: 'Session title' }).fill('Screen tour')
    const startedAt = Date.now()
    await controls().getByRole('button', { name: 'Start recording' }).click()
    await page.getByText('Recording in progress').waitFor()
    await page.getByLabel('Screen preview').waitFor()
    await page.waitForFunction(() =>
      (localStorage.getItem('qv-upload-recovery') ?? '').includes('screen-recording.webm'),
    )
    await elapsedReaches(5)
    await controls().getByRole('button', { name: 'Finish recording' }).click()
    const dialog = page.getByRole('dialog', { name: 'Save screen recording' })
    await dialog.waitFor()
    await dialog.getByRole('button', { name: 'Save recording' }).click()
    const wallMs = Date.now() - startedAt
    await page.waitForURL((url) => url.pathname === '/dashboard')
    await page.getByText('Recording saved successfully').waitFor()

    const sessions = (await asUser('GET', '/self/sessions')).filter((session) => session.title === 'Screen tour')
    assert.equal(sessions.length, 1)
    const [upload] = (await asUser('GET', `/self/sessions/${sessions[0].id}`)).uploads
    assert.equal(upload.type, 'qv-video')
    // At least the five seconds asked for, at most the time from Start to Save (a busy machine clicks late).
    assert.ok(upload.duration >= 5000 && upload.duration <= wallMs, `duration ${upload.duration} ms in ${wallMs} ms`)
    const address = await asUser('GET', `/self/uploads/${upload.id}/get-presigned-url`)
    const bytes = Buffer.from(await (await fetch(address)).arrayBuffer())
    const audio = await decodeWebmOpus(bytes)
    assert.equal(audio.docType, 'webm')
    assert.ok(
      Math.abs(audio.seconds - upload.duration / 1000) < 1,
      `decoded ${audio.seconds} s of audio for ${upload.duration} ms`,
    )
    const video = await decodeWebmVideo(bytes)
    assert.ok(video.width > 0 && video.height > 0, `video of ${video.width}×${video.height}`)
    assert.ok(video.frames >= 4 * 4, `${video.frames} frames decoded`)
    // The header says how long it is, as the microphone recording's does.
    const headerMs = webmHeaderDuration(bytes)
    assert.ok(headerMs !== null && Math.abs(headerMs - upload.duration) < 50, `header duration ${headerMs} ms`)
    assert.deepEqual(await pendingEntries(), [])
  })

  await check(
    'a chunk that cannot be cached halts the recording with the message; what was recorded saves',
    async () => {
      await page.goto(`${site.url}/screen-record`)
      await page.getByRole('textbox', { name: 'Session title' }).fill('Disk full')
      await controls().getByRole('button', { name: 'Start recording' }).click()
      await page.getByText('Recording in progress').waitFor()
      await cachedReaches('Disk full', 2)
      await page.evaluate(() => (window.__failRecoveryWrites.chunks = true))
      await page.getByText('Recording stopped: it could not be kept safe on this computer.', { exact: false }).waitFor()
      const dialog = page.getByRole('dialog', { name: 'Save screen recording' })
      await dialog.waitFor()
      await page.getByText('Recording paused').waitFor()
      await page.evaluate(() => (window.__failRecoveryWrites.chunks = false))
      await dialog.getByRole('button', { name: 'Save recording' }).click()
      await page.waitForURL((url) => url.pathname === '/dashboard')
      const [session] = (await asUser('GET', '/self/sessions')).filter((listed) => listed.title === 'Disk full')
      const [upload] = (await asUser('GET', `/self/sessions/${session.id}`)).uploads
      assert.ok(upload.duration >= 2000, `duration ${upload.duration} ms`)
      const address = await asUser('GET', `/self/uploads/${upload.id}/get-presigned-url`)
      const video = await decodeWebmVideo(Buffer.from(await (await fetch(address)).arrayBuffer()))
      assert.ok(video.frames >= 2, `${video.frames} frames decoded`)
      assert.deepEqual(await pendingEntries(), [])
    },
  )

  await check('a share that fails to start says so, leaves nothing cached, and the next Start records', async () => {
    await page.goto(`${site.url}/screen-record`)
    await page.evaluate(() => (window.__failNextShare = true))
    await controls().getByRole('button', { name: 'Start recording' }).click()
    await page.getByText('The recording could not be started on this computer.').waitFor()
    await page.getByText('Press the record button to choose a screen and start').waitFor()
    assert.equal(await page.getByLabel('Screen preview').count(), 0)
    assert.deepEqual(await pendingEntries(), [])
    await controls().getByRole('button', { name: 'Start recording' }).click()
    await page.getByText('Recording in progress').waitFor()
    await controls().getByRole('button', { name: 'Discard recording' }).click()
    await page.getByTestId('discard-confirm').click()
    await page.waitForURL((url) => url.pathname === '/dashboard')
  })

  await check(
    'a recorder that stops by itself says so, not that the disk failed; what was recorded saves',
    async () => {
      await startRecording('Stopped alone')
      await cachedReaches('Stopped alone', 2)
      await page.evaluate(() => window.__mediaRecorders.at(-1).stop())
      await page.getByText('The recording stopped by itself.', { exact: false }).waitFor()
      assert.equal(await page.getByText('could not be kept safe', { exact: false }).count(), 0)
      const dialog = page.getByRole('dialog', { name: 'Save screen recording' })
      await dialog.getByRole('button', { name: 'Save recording' }).click()
      await page.waitForURL((url) => url.pathname === '/dashboard')
      const [session] = await sessionsTitled('Stopped alone')
      const [upload] = (await asUser('GET', `/self/sessions/${session.id}`)).uploads
      assert.ok(upload.duration >= 2000, `duration ${upload.duration} ms`)
      const bytes = await storedFile(upload.id)
      const video = await decodeWebmVideo(bytes)
      assert.ok(video.frames >= 1, `${video.frames} frames decoded`)
      const audio = await decodeWebmOpus(bytes)
      assert.ok(audio.seconds >= 1.5, `decoded ${audio.seconds} s of audio`)
      assert.deepEqual(await pendingEntries(), [])
    },
  )

  await check(
    'a recording made on the page after a save whose cache and upload both failed is its own: the first stays on the recovery page and recovers byte for byte',
    async () => {
      await startRecording('First screen')
      await cachedReaches('First screen', 2)
      await page.evaluate(() => (window.__failRecoveryWrites.blobs = true))
      const refuseUpload = (route) =>
        route.request().method() === 'POST' ? route.fulfill({ status: 503, body: '{}' }) : route.continue()
      await page.route(`${server.url}/self/uploads`, refuseUpload)
      await saveAs('First screen')
      await page.getByText('Failed to save recording. Please try again.').waitFor()
      await page.evaluate(() => (window.__failRecoveryWrites.blobs = false))
      await page.unroute(`${server.url}/self/uploads`, refuseUpload)
      const [first] = (await pendingEntries()).filter((entry) => entry.title === 'First screen')
      assert.ok(first, 'the first recording is listed')
      const cached = Buffer.from(await inPage(page, cachedRecordingBody(first.recoveryId)), 'base64')
      assert.ok(cached.length > 1000, `${cached.length} bytes cached`)

      // Again, without leaving the page, once the failure's toast has gone from over the controls:
      // a pointer resting on it keeps it there.
      assert.equal(new URL(page.url()).pathname, '/screen-record')
      await page.mouse.move(0, 0)
      await page.getByText('Failed to save recording. Please try again.').waitFor({ state: 'hidden' })
      await page.getByRole('textbox', { name: 'Session title' }).fill('Second screen')
      await controls().getByRole('button', { name: 'Start recording' }).click()
      await page.getByText('Recording in progress').waitFor()
      await cachedReaches('Second screen', 2)
      await saveAs('Second screen')
      await page.waitForURL((url) => url.pathname === '/dashboard')
      await page.getByText('Recording saved successfully').waitFor()
      const [second] = await sessionsTitled('Second screen')
      assert.equal((await asUser('GET', `/self/sessions/${second.id}`)).uploads.length, 1)

      await page.goto(`${site.url}/recovery`)
      const recover = page.getByRole('button', { name: 'Recover "First screen"' })
      await recover.waitFor()
      const kept = Buffer.from(await inPage(page, cachedRecordingBody(first.recoveryId)), 'base64')
      assert.ok(
        kept.equals(cached),
        `the cache holds the first recording as it was (${kept.length} of ${cached.length} bytes)`,
      )
      await recover.click()
      await page.getByText('"First screen" uploaded successfully').waitFor()
      const details = await Promise.all(
        (await sessionsTitled('First screen')).map((session) => asUser('GET', `/self/sessions/${session.id}`)),
      )
      const uploads = details.flatMap((detail) => detail.uploads)
      assert.equal(uploads.length, 1, 'one upload: the recovered recording')
      assert.ok(
        sameWebmMedia(await storedFile(uploads[0].id), cached),
        'the server holds the first recording as cached',
      )
      assert.deepEqual(await pendingEntries(), [])
    },
  )

  await check('a save whose bookmarks fail names them rather than reporting success; the session exists', async () => {
    await page.goto(`${site.url}/screen-record`)
    await page.getByRole('textbox', { name: 'Session title' }).fill('Bookmarks refused')
    await controls().getByRole('button', { name: 'Start recording' }).click()
    await page.getByText('Recording in progress').waitFor()
    await elapsedReaches(1)
    await controls().getByRole('button', { name: 'Add bookmark' }).click()
    await page.getByText('Bookmark added').first().waitFor()
    const refuse = (route) => route.fulfill({ status: 500, body: '{}' })
    await page.route('**/self/uploads/*/bookmarks/batch', refuse)
    await controls().getByRole('button', { name: 'Finish recording' }).click()
    const dialog = page.getByRole('dialog', { name: 'Save screen recording' })
    await dialog.getByRole('button', { name: 'Save recording' }).click()
    await page.waitForURL((url) => url.pathname === '/dashboard')
    await page.getByText("Recording saved, but its bookmarks couldn't be saved.").waitFor()
    assert.equal(await page.getByText('Recording saved successfully').count(), 0)
    await page.unroute('**/self/uploads/*/bookmarks/batch', refuse)
    const sessions = (await asUser('GET', '/self/sessions')).filter((listed) => listed.title === 'Bookmarks refused')
    assert.equal(sessions.length, 1)
  })

  await check('a recording discarded mid-way leaves nothing behind: no entry and no cached chunk', async () => {
    await page.goto(`${site.url}/screen-record`)
    await controls().getByRole('button', { name: 'Start recording' }).click()
    await page.getByText('Recording in progress').waitFor()
    await page.waitForFunction(() =>
      (localStorage.getItem('qv-upload-recovery') ?? '').includes('screen-recording.webm'),
    )
    const [discarded] = (await pendingEntries()).filter((entry) => entry.filename === 'screen-recording.webm')
    await controls().getByRole('button', { name: 'Discard recording' }).click()
    await page.getByTestId('discard-confirm').click()
    await page.waitForURL((url) => url.pathname === '/dashboard')
    await page.getByText('Recording discarded').waitFor()
    await page.waitForFunction(() => !(localStorage.getItem('qv-upload-recovery') ?? '').includes('screen-recording'))
    // The entry goes first, then its chunks.
    const chunksLeft = () => inPage(page, cachedChunkCountOfBody(discarded.recoveryId))
    await waitUntil('no cached chunk of the discarded recording', async () => (await chunksLeft()) === 0)
  })

  await check(
    'leaving while recording asks first; keeping on records on, leaving keeps one recoverable entry',
    async () => {
      await page.goto(`${site.url}/screen-record`)
      await controls().getByRole('button', { name: 'Start recording' }).click()
      await page.getByText('Recording in progress').waitFor()
      await page.waitForFunction(() =>
        (localStorage.getItem('qv-upload-recovery') ?? '').includes('screen-recording.webm'),
      )
      await page.getByRole('navigation', { name: 'Site navigation' }).getByRole('button', { name: 'Home' }).click()
      const ask = page.getByRole('dialog', { name: 'Leave this recording?' })
      await ask.waitFor()
      // It says what leaving does: the recording stops and waits on the recovery page.
      await ask
        .getByText('what was recorded so far stays on this computer, ready on the Recovery page', { exact: false })
        .waitFor()
      await ask.getByRole('button', { name: 'Keep recording' }).click()
      assert.equal(new URL(page.url()).pathname, '/screen-record')
      await page.getByText('Recording in progress').waitFor()
      await page.getByRole('navigation', { name: 'Site navigation' }).getByRole('button', { name: 'Home' }).click()
      await ask.getByRole('button', { name: 'Leave' }).click()
      await page.waitForURL((url) => url.pathname === '/dashboard')
      // The recorder's last chunk is cached before the recording is listed: one entry, on the recovery page.
      await page.goto(`${site.url}/recovery`)
      await page.getByText('Untitled screen recording').waitFor()
      const left = (await pendingEntries()).filter((entry) => entry.filename === 'screen-recording.webm')
      assert.equal(left.length, 1)
      assert.ok(left[0].durationMs >= 1000, `${left[0].durationMs} ms cached`)
      // It recovers into a WebM that plays.
      await page.getByRole('button', { name: 'Recover "Untitled screen recording"' }).click()
      await page.getByText('"Untitled screen recording" uploaded successfully').waitFor()
      const [session] = (await asUser('GET', '/self/sessions')).filter(
        (listed) => listed.title === 'Untitled screen recording',
      )
      const [upload] = (await asUser('GET', `/self/sessions/${session.id}`)).uploads
      assert.equal(upload.type, 'qv-video')
      const address = await asUser('GET', `/self/uploads/${upload.id}/get-presigned-url`)
      const bytes = Buffer.from(await (await fetch(address)).arrayBuffer())
      const video = await decodeWebmVideo(bytes)
      assert.ok(video.frames >= 1, `${video.frames} frames decoded`)
      const audio = await decodeWebmOpus(bytes)
      assert.ok(audio.seconds >= 0.5, `decoded ${audio.seconds} s of audio`)
      assert.deepEqual(await pendingEntries(), [])
    },
  )

  await check('no page errors', () => assert.deepEqual(pageErrors, []))
} finally {
  await close()
  await server.stop()
  await site.close()
}
finish()
