// Recordings in the real desktop host under Xvfb, against a local talvane-server: the screen
// recording's preview shows the host's frames as they change; closing the window in the middle
// of a microphone recording asks first, and once closed the recording waits on the recovery
// page after the next start and sign-in, and recovers with the very media that was recorded.
import assert from 'node:assert/strict'
import { writeFile } from 'node:fs/promises'
import { createChecks } from './lib/checks.mjs'
import { hostBuildDir, insideXvfb, waitForMainPage, waitUntil } from './lib/desktop-host.mjs'
import { startDesktopRun } from './lib/desktop-run.mjs'
import { cachedRecordingBody } from './lib/recovery-cache.mjs'
import { decodeWebmOpus, decodeWebmVideo, sameWebmMedia, webmHeaderDuration } from './lib/media-check.mjs'

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = hostBuildDir('recording-close-desktop')
  const { check, finish } = createChecks('recording-close-desktop')
  const desktop = await startDesktopRun(nativeBuild, { pulse: { sineHz: 440 } })
  const { server, sandbox } = desktop
  const account = { email: 'cleo@example.com', password: 'Closing1!' }
  const created = await server.api('POST', '/users', {
    firstName: 'Cleo',
    lastName: 'Close',
    name: 'Cleo Close',
    location: 'GB',
    ...account,
  })
  assert.equal(created.status, 201, JSON.stringify(created.json))
  const token = created.json.data.auth.accessToken
  const asUser = async (path) =>
    (await (await fetch(server.url + path, { headers: { Authorization: `Bearer ${token}` } })).json()).data

  let host = desktop.startHost()
  const { inMain } = desktop
  const onPath = (path) =>
    waitUntil(`the page ${path}`, async () => (await inMain('return location.pathname')) === path)
  const press = (selector) =>
    inMain(`
      const element = document.querySelector(${JSON.stringify(selector)})
      if (!element) throw new Error('nothing matches ' + ${JSON.stringify(selector)})
      element.click()
      return true`)
  const pressText = (text, within = 'body') =>
    inMain(`
      const button = [...document.querySelectorAll(${JSON.stringify(within)} + ' button')].find((b) => b.textContent.trim() === ${JSON.stringify(text)})
      if (!button) throw new Error('no button ' + ${JSON.stringify(text)})
      button.click()
      return true`)
  const shown = (text) => inMain(`return document.body.innerText.includes(${JSON.stringify(text)})`)
  const recordingState = () =>
    inMain(`return document.querySelector('[data-recording-state]')?.getAttribute('data-recording-state') ?? null`)
  const pendingEntries = () =>
    inMain(
      `return JSON.parse(localStorage.getItem('qv-upload-recovery') ?? '{"state":{"pendingSessions":[]}}').state.pendingSessions`,
    )
  // The screen recording page, its source chosen and the recording running.
  const startScreenRecording = async () => {
    await goTo('/screen-record')
    await waitUntil('the recording controls', () =>
      inMain(`return document.querySelector('button[aria-label="Start recording"]') !== null`),
    )
    await press('button[aria-label="Start recording"]')
    await waitUntil('a source to choose', () => inMain(`return document.querySelector('[role="radio"]') !== null`))
    await pressText('Share', '[role="dialog"]')
    await waitUntil('the recording to run', () => shown('Recording in progress'), 30_000)
  }
  const goTo = async (path) => {
    await inMain(
      `history.pushState({}, '', ${JSON.stringify(path)}); dispatchEvent(new PopStateEvent('popstate')); return true`,
    )
    await onPath(path)
  }

  async function signIn() {
    await waitForMainPage(sandbox)
    const where = await waitUntil('the welcome page or a remembered sign-in', () =>
      inMain(
        `return document.querySelector('a[href="/login"]') ? 'welcome' : location.pathname === '/dashboard' ? 'signed in' : null`,
      ),
    )
    if (where === 'signed in') return
    await desktop.signIn(account)
  }

  try {
    await check('signs in', signIn)

    await check("the screen recording's preview shows the host's frames, and they move", async () => {
      await startScreenRecording()
      // The preview's picture, once drawn, and again after the shown time has moved on.
      const picture = () =>
        inMain(`
          const canvas = document.querySelector('[data-testid="host-screen-preview"]')
          if (!canvas || canvas.width === 0) return null
          const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data
          let lit = 0, hash = 0
          for (let i = 0; i < pixels.length; i += 4) {
            if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60) lit += 1
            hash = (hash * 31 + pixels[i] + pixels[i + 1] * 7 + pixels[i + 2] * 13) | 0
          }
          return { lit, hash, width: canvas.width }`)
      const first = await waitUntil(
        'a preview picture',
        async () => {
          const drawn = await picture()
          return drawn && drawn.lit > 0 ? drawn : null
        },
        30_000,
      )
      assert.ok(first.width > 0)
      await waitUntil(
        'the preview to change with the screen',
        async () => (await picture())?.hash !== first.hash,
        30_000,
      )
      await press('button[aria-label="Discard recording"]')
      await press('[data-testid="discard-confirm"]')
      await onPath('/dashboard')
    })

    await check(
      'a screen recording left mid-way is listed once its recorder has stopped, and recovers to a WebM that plays and states its duration',
      async () => {
        await startScreenRecording()
        const screenEntries = async () =>
          (await pendingEntries()).filter((entry) => entry.filename === 'screen-recording.webm')
        await waitUntil(
          'two seconds cached',
          async () => (await screenEntries()).some((e) => e.durationMs >= 2000),
          30_000,
        )
        await inMain(`
          const home = [...document.querySelectorAll('nav[aria-label="Site navigation"] button')].find(
            (button) => button.getAttribute('aria-label') === 'Home' || button.textContent.trim() === 'Home')
          home.click()
          return true`)
        await waitUntil('the question', () => shown('Leave this recording?'))
        await pressText('Leave', '[role="alertdialog"], [role="dialog"]')
        await onPath('/dashboard')
        await goTo('/recovery')
        const recover = 'button[aria-label="Recover \\"Untitled screen recording\\""]'
        await waitUntil(
          'the recording on the recovery page',
          () => inMain(`return document.querySelector(${JSON.stringify(recover)}) !== null`),
          30_000,
        )
        const left = await screenEntries()
        assert.equal(left.length, 1)
        await press(recover)
        await waitUntil(
          'the recovery to finish',
          () => shown('"Untitled screen recording" uploaded successfully'),
          60_000,
        )
        const [session] = (await asUser('/self/sessions')).filter(
          (listed) => listed.title === 'Untitled screen recording',
        )
        const [upload] = (await asUser(`/self/sessions/${session.id}`)).uploads
        const address = await asUser(`/self/uploads/${upload.id}/get-presigned-url`)
        const stored = Buffer.from(await (await fetch(address)).arrayBuffer())
        const video = await decodeWebmVideo(stored)
        assert.ok(video.frames >= 1, `${video.frames} frames decoded`)
        const audio = await decodeWebmOpus(stored)
        assert.ok(audio.seconds >= 1.5, `decoded ${audio.seconds} s of audio`)
        assert.equal(webmHeaderDuration(stored), left[0].durationMs, 'the header states the recorded duration')
        assert.deepEqual(await screenEntries(), [])
      },
    )

    let recoveryId = ''
    const recoverButton = 'button[aria-label="Recover \\"Closed mid-way\\""]'
    await check('closing the window mid-recording asks first; keeping on records on, closing stops it', async () => {
      await goTo('/record')
      await waitUntil('the recording controls', () =>
        inMain(`return document.querySelector('button[aria-label="Start recording"]') !== null`),
      )
      await inMain(`
        const input = document.querySelector('input[aria-label="Session title"]')
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, 'Closed mid-way')
        input.dispatchEvent(new Event('input', { bubbles: true }))
        return true`)
      await press('button[aria-label="Start recording"]')
      await waitUntil('the recording to run', async () => (await recordingState()) === 'recording', 30_000)
      await waitUntil(
        'three seconds cached',
        async () => (await pendingEntries()).some((entry) => entry.durationMs >= 3000),
        30_000,
      )
      await press('button[aria-label="Close"]')
      await waitUntil('the question', () => shown('Close Talvane while recording?'))
      await pressText('Keep recording', '[role="alertdialog"], [role="dialog"]')
      await waitUntil('the question to go', async () => !(await shown('Close Talvane while recording?')))
      assert.equal(await recordingState(), 'recording')
      assert.equal(host.child.exitCode, null, 'the window stayed')
      const [entry] = await pendingEntries()
      recoveryId = entry.recoveryId
      await press('button[aria-label="Close"]')
      await waitUntil('the question', () => shown('Close Talvane while recording?'))
      await pressText('Stop and close', '[role="alertdialog"], [role="dialog"]')
      const code = await Promise.race([
        host.exited,
        new Promise((resolve) => setTimeout(() => resolve('running'), 30_000)),
      ])
      assert.notEqual(code, 'running', 'the app closed')
    })

    await check(
      'after a new start and sign-in it is on the recovery page and recovers with the media recorded',
      async () => {
        // The next start's page, not the last one's, is the one to wait for.
        await writeFile(sandbox.probeFile, '')
        host = desktop.startHost()
        await signIn()
        await goTo('/recovery')
        await waitUntil('the entry on the recovery page', () =>
          inMain(`return document.querySelector(${JSON.stringify(recoverButton)}) !== null`),
        )
        const cached = Buffer.from(await inMain(cachedRecordingBody(recoveryId)), 'base64')
        assert.ok(cached.length > 1000, `${cached.length} bytes cached`)
        await press(recoverButton)
        await waitUntil('the recovery to finish', () => shown('"Closed mid-way" uploaded successfully'), 60_000)
        const [session] = (await asUser('/self/sessions')).filter((listed) => listed.title === 'Closed mid-way')
        const [upload] = (await asUser(`/self/sessions/${session.id}`)).uploads
        const address = await asUser(`/self/uploads/${upload.id}/get-presigned-url`)
        const stored = Buffer.from(await (await fetch(address)).arrayBuffer())
        assert.ok(sameWebmMedia(stored, cached), 'the server holds the recorded media, block for block, as cached')
        const decoded = await decodeWebmOpus(stored)
        assert.ok(decoded.seconds >= 2.5, `decoded ${decoded.seconds} s`)
        assert.ok((webmHeaderDuration(stored) ?? 0) >= 2500, `the header states ${webmHeaderDuration(stored)} ms`)
        assert.ok(Math.abs(decoded.dominantHz - 440) < 5, `the recording holds ${decoded.dominantHz} Hz`)
      },
    )
  } finally {
    await desktop.stop()
  }
  finish()
}
