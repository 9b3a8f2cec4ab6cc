// Live captions on the record page in Debian's Chromium, whose fake microphone plays a
// sentence spoken by flite, against the local server's recogniser: a committed block holding
// words of the sentence appears in the captions panel; no audio goes out before the session
// has started; pausing the recording closes the stream, and starting again after resuming
// takes a fresh token.
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { chromiumArgs } from './lib/browser.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { captionPattern, makeSpeechClip } from './lib/speech-clip.mjs'

const workDir = await mkdtemp(join(tmpdir(), 'talvane-captions-'))
const clip = await makeSpeechClip(workDir)
const { check, finish } = createChecks('captions-chromium')
const { server, site, page, pageErrors, stop } = await startBrowserJourney('captions', {
  args: [
    ...chromiumArgs,
    '--use-fake-device-for-media-stream',
    '--use-fake-ui-for-media-stream',
    `--use-file-for-fake-audio-capture=${clip}`,
  ],
  permissions: ['microphone'],
})

// Every speech-to-text socket the page opens, with what went each way, in order.
const sockets = []
page.on('websocket', (socket) => {
  if (!socket.url().includes('/v1/speech-to-text/realtime')) return
  const entry = { url: new URL(socket.url()), traffic: [], closed: false }
  sockets.push(entry)
  socket.on('framesent', ({ payload }) => entry.traffic.push(['sent', JSON.parse(String(payload)).message_type]))
  socket.on('framereceived', ({ payload }) =>
    entry.traffic.push(['received', JSON.parse(String(payload)).message_type]),
  )
  socket.on('close', () => (entry.closed = true))
})

const password = 'Corr3ct-Horse'
const signedUp = await server.api('POST', '/users', {
  firstName: 'Cai',
  lastName: 'Captions',
  name: 'Cai Captions',
  email: 'cai@example.com',
  password,
  location: 'GB',
})
assert.equal(signedUp.status, 201, JSON.stringify(signedUp.json))

const controls = () => page.getByRole('toolbar', { name: 'Recording controls' })
const panel = () => page.locator('[data-seam="live-captions"]')
const status = () => panel().getByTestId('caption-status')
// From the keyboard: the floating control bar may lie over the panel's footer.
const captionButton = (name) => panel().getByRole('button', { name }).press('Enter')

try {
  await check('signs in and opens the record page with its captions panel', async () => {
    await page.goto(`${site.url}/login`)
    await page.getByPlaceholder('Email').fill('cai@example.com')
    await page.getByPlaceholder('Password').fill(password)
    await page.getByRole('button', { name: 'Log in' }).click()
    await page.waitForURL((url) => url.pathname !== '/login')
    await page.goto(`${site.url}/record`)
    await controls().getByRole('button', { name: 'Start recording' }).waitFor()
    if (!(await panel().isVisible())) await controls().getByRole('button', { name: 'Show live captions' }).click()
    await panel().getByText('Start recording first, then begin live captioning.').first().waitFor()
  })

  await check(
    'captions of the spoken sentence arrive while recording, and no audio left before the session started',
    async () => {
      await controls().getByRole('button', { name: 'Start recording' }).click()
      await page.locator('[data-recording-state="recording"]').waitFor()
      await captionButton('Start live captioning')
      await status().getByText('Live').waitFor()
      await panel()
        .locator('[data-caption-block="caption"]')
        .filter({ hasText: captionPattern })
        .first()
        .waitFor({ timeout: 60_000 })
      assert.equal(sockets.length, 1)
      const [first] = sockets[0].traffic
      assert.deepEqual(first, ['received', 'session_started'], 'the service speaks first')
      assert.ok(sockets[0].traffic.some(([way, type]) => way === 'sent' && type === 'input_audio_chunk'))
      assert.equal(sockets[0].url.searchParams.get('audio_format'), 'pcm_16000')
      assert.equal(sockets[0].url.searchParams.has('language_code'), false)
    },
  )

  await check(
    'pausing the recording closes the stream; resuming leaves captions off with the blocks kept',
    async () => {
      const blocks = await panel().locator('[data-caption-block="caption"]').count()
      await controls().getByRole('button', { name: 'Pause recording' }).click()
      await page.locator('[data-recording-state="paused"]').waitFor()
      await page.waitForFunction(
        () => !document.querySelector('[data-testid="caption-status"]')?.textContent?.includes('Live'),
      )
      await panel().getByRole('button', { name: 'Start live captioning' }).waitFor()
      await waitUntil('the first socket to close', () => sockets[0].closed)
      await controls().getByRole('button', { name: 'Resume recording' }).click()
      await page.locator('[data-recording-state="recording"]').waitFor()
      assert.equal(sockets.length, 1, 'resuming opens nothing by itself')
      assert.ok((await panel().locator('[data-caption-block="caption"]').count()) >= blocks)
    },
  )

  await check('starting again takes a fresh token and captions follow the earlier ones', async () => {
    const before = await panel().locator('[data-caption-block="caption"]').count()
    await captionButton('Start live captioning')
    await status().getByText('Live').waitFor()
    assert.equal(sockets.length, 2)
    assert.notEqual(sockets[1].url.searchParams.get('token'), sockets[0].url.searchParams.get('token'))
    await waitUntil(
      'a block of the second session',
      async () => (await panel().locator('[data-caption-block="caption"]').count()) > before,
      60_000,
    )
    await captionButton('Stop live captioning')
    await waitUntil('the second socket to close', () => sockets[1].closed)
  })

  await check('the pages reported no errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
  await rm(workDir, { recursive: true, force: true })
}
finish()
