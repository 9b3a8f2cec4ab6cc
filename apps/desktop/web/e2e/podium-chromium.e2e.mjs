// The podium widgets in Debian's Chromium against the local server's simulated podiums: the
// live preview (on a test page) shows the podium's moving picture and its level meter moves,
// a preview torn down within 250 ms never connects, and a podium taken out of reach ends the
// preview; the dashboard's banner shows a podium recording that runs and its stop ends it.
import assert from 'node:assert/strict'
import { logInOnPage } from './lib/accounts.mjs'
import { launchBrowser } from './lib/browser.mjs'
import { buildTestPage } from './lib/build-gallery.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { pointAtServers, sharedFrontEnd } from './lib/journey-build.mjs'
import { podiumCaller, podiumPassword, podiumPeople, roomOne, seedPodiums, setPodiumOnline } from './lib/podiums.mjs'
import { serveDirectory } from './lib/serve.mjs'
import { findNativeBuildDir, startServer } from './lib/talvane-server.mjs'

const nativeBuild = findNativeBuildDir()
if (!nativeBuild) {
  console.error('podium-chromium: no talvane-server found (pass the CMake build folder or set TALVANE_BUILD_DIR)')
  process.exit(1)
}
const { check, finish } = createChecks('podium-chromium')
const previewSite = await serveDirectory(await buildTestPage('podium-preview-page'))
const appSite = await serveDirectory(sharedFrontEnd())
const server = await startServer(nativeBuild, { allowedOrigins: [previewSite.url, appSite.url] })
const { context, close } = await launchBrowser()
await pointAtServers(context, server.url)
const page = await context.newPage()
const pageErrors = []
page.on('pageerror', (error) => pageErrors.push(error.message))

await seedPodiums(server)
const ann = await podiumCaller(server, podiumPeople.ann)

const openPreviewPage = async ({ muted = false } = {}) => {
  const preview = await ann.call('POST', `/self/podiums/${roomOne.id}/start-preview-stream`, {})
  assert.equal(preview.status, 200, JSON.stringify(preview.json))
  const { livekitUrl, viewerToken } = preview.json.data
  const search = new URLSearchParams({
    url: livekitUrl,
    token: viewerToken,
    name: roomOne.name,
    muted: muted ? '1' : '0',
  })
  await page.goto(`${previewSite.url}/index.html?${search}`)
}
const record = () => page.evaluate(() => window.podiumPreviewPage)

// A small picture of what a canvas or the video shows, to tell one moment from another.
const snapshot = (selector) =>
  page.evaluate((target) => {
    const source = document.querySelector(target)
    if (!source) return null
    const canvas = document.createElement('canvas')
    canvas.width = 160
    canvas.height = 90
    const context = canvas.getContext('2d')
    context.drawImage(source, 0, 0, 160, 90)
    const { data } = context.getImageData(0, 0, 160, 90)
    let lit = 0
    let sum = 0
    for (let index = 0; index < data.length; index += 4) {
      if (data[index + 3] > 0 && data[index] + data[index + 1] + data[index + 2] > 30) lit += 1
      sum = (sum * 31 + data[index] + data[index + 1] * 3 + data[index + 2] * 7 + data[index + 3]) % 1000000007
    }
    return { lit, sum }
  }, selector)

const changes = async (what, selector, test) => {
  const first = await waitUntil(
    `${what} to show`,
    async () => {
      const shot = await snapshot(selector)
      return shot && test(shot) ? shot : null
    },
    30_000,
  )
  await waitUntil(
    `${what} to change`,
    async () => {
      const shot = await snapshot(selector)
      return shot && test(shot) && shot.sum !== first.sum
    },
    30_000,
  )
}

try {
  await check('the preview shows the podium camera moving, and its level meter moves', async () => {
    await openPreviewPage()
    await page.getByRole('button', { name: 'Show' }).click()
    await waitUntil('the video to play', async () => (await record()).events.includes('playing'), 30_000)
    const video = page.locator('video[aria-label="Live preview from Room 101"]')
    await video.waitFor()
    await waitUntil(
      'the picture size',
      async () =>
        await video.evaluate((element) => {
          const shown = /** @type {HTMLVideoElement} */ (element)
          return shown.videoWidth === 640 && shown.videoHeight === 360
        }),
    )
    // The test picture has a clock drawn on it: most of it is lit, and it changes.
    await changes('the picture', 'video', (shot) => shot.lit > 160 * 90 * 0.3)
    // The meter draws only a faint line in silence; speech lights bars above it.
    await changes('the level meter', 'canvas[role="img"]', (shot) => shot.lit > 0)
    assert.equal((await record()).sockets, 1)
  })

  await check('muting the preview mutes its sound element, and the button says so', async () => {
    await page.getByRole('button', { name: 'Mute preview audio' }).click()
    await page.getByRole('button', { name: 'Unmute preview audio', pressed: true }).waitFor()
    assert.equal(await page.evaluate(() => document.querySelector('audio')?.muted), true)
  })

  await check(
    'a preview taken down within 250 ms never connects; muted before the sound arrives, the sound is muted',
    async () => {
      await openPreviewPage({ muted: true })
      await page.getByRole('button', { name: 'Flash' }).click()
      // A preview shown afterwards connects 250 ms after it mounts, later than the first would have.
      await waitUntil('the flash to end', async () => (await page.locator('video').count()) === 0)
      await page.getByRole('button', { name: 'Show' }).click()
      await waitUntil('the video to play', async () => (await record()).events.includes('playing'), 30_000)
      assert.equal((await record()).sockets, 1)
      await page.locator('audio').waitFor({ state: 'attached' })
      assert.equal(await page.evaluate(() => document.querySelector('audio')?.muted), true)
    },
  )

  await check('a podium taken out of reach ends the preview: "Lost connection to preview stream."', async () => {
    await setPodiumOnline(server, roomOne.id, false)
    await page.getByTestId('preview-status').filter({ hasText: 'Lost connection to preview stream.' }).waitFor()
    assert.deepEqual((await record()).events, ['playing', 'ended'])
    await waitUntil('the sound element to go', async () => (await page.locator('audio').count()) === 0)
    await setPodiumOnline(server, roomOne.id, true)
  })

  await check('the dashboard banner shows a running podium recording, and its stop button ends it', async () => {
    const started = await ann.call('POST', '/self/sessions/start-podium-recording', {
      podiumId: roomOne.id,
      title: 'Banner lecture',
    })
    assert.equal(started.status, 201, JSON.stringify(started.json))
    await logInOnPage(page, appSite.url, podiumPeople.ann.email, podiumPassword)
    const banner = page.getByRole('status').filter({ hasText: 'You have a Podium recording active' })
    await banner.waitFor({ timeout: 30_000 })
    assert.match(await banner.textContent(), /Room 101 · Recording · Started (<1 min|\d+ min) ago/)
    await banner.getByRole('button', { name: 'Stop recording' }).click()
    const dialog = page.getByRole('dialog', { name: 'End session?' })
    await dialog.getByRole('button', { name: 'End session' }).click()
    await page.getByText('Recording stopped. It will appear in your sessions once processed.').waitFor()
    await banner.waitFor({ state: 'detached' })
    const active = await ann.call('GET', '/self/podiums/active-session')
    assert.equal(active.json.data, null)
    const podium = await ann.call('GET', `/self/podiums/${roomOne.id}`)
    assert.equal(podium.json.data.status, 'standby')
  })

  await check('no page errors', async () => assert.deepEqual(pageErrors, []))
} finally {
  await close()
  await server.stop()
  await previewSite.close()
  await appSite.close()
  finish()
}
