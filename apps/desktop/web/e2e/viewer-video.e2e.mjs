// The video panel in Debian's Chromium against a local talvane-server: a WebM made with
// GStreamer (a moving picture and a sentence read by flite) is uploaded and transcribed for
// real; its session shows the video with caption cues of at most ten words that follow the
// playing video, the video's own caption track in full screen, and a closed video panel
// whose sound plays on. Read by a reading voice (made by the server with flite), the session
// shows its layout without the video tile, and the recording's own audio brings the layout
// back as it was. A PDF uploaded beside it opens in the document panel's viewer.
import assert from 'node:assert/strict'
import { mkdtemp, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { apiSignIn, callWithToken, logInOnPage } from './lib/accounts.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { makeSpeechVideo } from './lib/speech-clip.mjs'

const { check, finish } = createChecks('viewer-video')
const { server, site, page, pageErrors, stop } = await startBrowserJourney('viewer-video')
const workDir = await mkdtemp(join(tmpdir(), 'talvane-viewer-video-'))

const password = 'Corr3ct-Horse'
const owner = { email: 'vera.video@example.com', firstName: 'Vera', lastName: 'Video' }
const sentence =
  'Plants turn sunlight into sugar in their leaves and the green pigment called chlorophyll catches the light for them every single day of the summer'
const video = await makeSpeechVideo(workDir, sentence, 'leaves.webm')

const seeded = await server.api('POST', '/__test/seed', { accounts: [{ ...owner, password }] })
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
const auth = await apiSignIn(server, owner.email, password)
const callApi = (method, path) => callWithToken(server, auth.token, method, path)

// The media element that plays, however it was made, for the checks to read what it plays.
await page.addInitScript(() => {
  const play = HTMLMediaElement.prototype.play
  HTMLMediaElement.prototype.play = function (...args) {
    window.__talvaneMedia = this
    return play.apply(this, args)
  }
})
const playing = () =>
  page.evaluate(() => {
    const element = window.__talvaneMedia
    return element ? { src: element.currentSrc || element.src, paused: element.paused } : null
  })

const viewer = page.getByTestId('session-viewer')
/** The tiles on the mosaic: each panel's id and where its header sits, in pixels. */
const tiles = () =>
  viewer.locator('[data-panel-id]').evaluateAll((headers) =>
    headers
      .map((header) => {
        const box = header.getBoundingClientRect()
        return `${header.dataset.panelId} at ${Math.round(box.left)},${Math.round(box.top)} ${Math.round(box.width)} wide`
      })
      .sort(),
  )
const tileIds = async () => (await tiles()).map((tile) => tile.split(' ')[0])
const mediaState = () =>
  page.evaluate(() => {
    const media = window.__sharedVideo
    return {
      time: media.currentTime,
      paused: media.paused,
      inPanel: !!media.closest('[data-testid="video-panel"]'),
      connected: media.isConnected,
    }
  })
/** The cue showing at `seconds` by the server's words: what the overlay must read then. */
let cues = []
const cueAt = (seconds) => {
  const ms = seconds * 1000
  const last = cues.filter((cue) => cue.startMs <= ms).at(-1)
  return !last || ms > last.endMs + 200 ? '' : last.text
}
let sessionId = ''

/** A one-page PDF with a line of text, its cross-reference table counted out. */
function onePagePdf(text) {
  const stream = `BT /F1 24 Tf 72 700 Td (${text}) Tj ET`
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>',
    `<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ]
  let body = '%PDF-1.4\n'
  const offsets = objects.map((object, index) => {
    const offset = body.length
    body += `${index + 1} 0 obj\n${object}\nendobj\n`
    return offset
  })
  const xref = body.length
  body += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`
  for (const offset of offsets) body += `${String(offset).padStart(10, '0')} 00000 n \n`
  body += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`
  return body
}

try {
  await check('the owner uploads a video and the server transcribes its speech', async () => {
    await logInOnPage(page, site.url, owner.email, password)
    await page.goto(`${site.url}/upload`)
    await page.getByLabel('Select file to upload').setInputFiles(video.path)
    const naming = page.getByRole('dialog', { name: 'Upload Session' })
    await naming.getByLabel('Session title').fill('Leaves')
    await naming.getByRole('button', { name: 'Upload' }).click()
    await page.getByRole('dialog', { name: 'Transcription complete!' }).waitFor({ timeout: 180_000 })
    sessionId = (await callApi('GET', '/self/sessions')).json.data.find((session) => session.title === 'Leaves').id
    const upload = (await callApi('GET', `/self/sessions/${sessionId}`)).json.data.uploads[0]
    assert.equal(upload.type, 'qv-video')
    const words = (await callApi('GET', `/self/uploads/${upload.id}/voices/default`)).json.data.alignmentJson
    assert.ok(words.length > 10, `the server heard ${words.length} words: enough for more than one cue`)
  })

  await check('the session shows the video in its panel, captions off while the transcript is open', async () => {
    await page.goto(`${site.url}/session/${sessionId}`)
    await viewer.getByTestId('panel-close-video').waitFor()
    await page.waitForFunction(
      () =>
        /** @type {HTMLVideoElement | null} */ (document.querySelector('[data-testid="video-panel"] video'))
          ?.readyState >= 1,
    )
    await page.evaluate(() => (window.__sharedVideo = document.querySelector('[data-testid="video-panel"] video')))
    assert.equal(await page.getByTestId('caption-overlay').count(), 0)
    await page.getByTestId('caption-options').click()
    await page.getByRole('switch', { name: 'Show captions' }).click()
    await page.getByTestId('caption-overlay').waitFor()
    await page.keyboard.press('Escape')
  })

  await check('the caption track is WebVTT that Chromium reads, cues of at most ten words', async () => {
    const src = await page.locator('[data-testid="video-panel"] video track').getAttribute('src')
    assert.match(src, /^blob:/)
    const vtt = await page.evaluate(async (url) => (await fetch(url)).text(), src)
    assert.ok(vtt.startsWith('WEBVTT\n\n'), vtt)
    cues = vtt
      .split('\n\n')
      .slice(1)
      .map((block) => {
        const [timing, text] = block.split('\n')
        const [start, end] = timing.split(' --> ').map((stamp) => {
          const [h, m, s] = stamp.split(':').map(Number)
          return Math.round(((h * 60 + m) * 60 + s) * 1000)
        })
        return { startMs: start, endMs: end, text }
      })
    assert.ok(cues.length >= 2, `${cues.length} cues`)
    for (const cue of cues) assert.ok(cue.text.split(' ').length <= 10, `"${cue.text}" has more than ten words`)
    // In full screen with captions on, the video shows the track itself; Chromium parses every cue.
    await page.evaluate(() => document.documentElement.requestFullscreen())
    await waitUntil('the track showing with its cues', () =>
      page.evaluate((count) => {
        const track = window.__sharedVideo.textTracks[0]
        return track?.mode === 'showing' && track.cues?.length === count
      }, cues.length),
    )
    await page.evaluate(() => document.exitFullscreen())
    await waitUntil('the track disabled again', () =>
      page.evaluate(() => window.__sharedVideo.textTracks[0]?.mode === 'disabled'),
    )
  })

  await check('while the video plays, the overlay reads the cue of the moment', async () => {
    await page.getByTestId('playback-toggle').click()
    const seen = new Set()
    const mismatches = []
    let samples = 0
    await waitUntil(
      'the video to play to its end',
      async () => {
        const { time, text, ended } = await page.evaluate(() => ({
          time: window.__sharedVideo.currentTime,
          ended: window.__sharedVideo.ended,
          text: document.querySelector('[data-testid="caption-line"]').textContent.trim(),
        }))
        samples += 1
        // The overlay follows the published time, which is at most one 150 ms tick behind.
        const candidates = [0, 0.1, 0.2, 0.3, 0.4].map((lag) => cueAt(Math.max(0, time - lag)))
        if (!ended && !candidates.includes(text)) mismatches.push({ time, text, expected: candidates[0] })
        if (text) seen.add(text)
        return ended
      },
      60_000,
    )
    assert.deepEqual(mismatches, [], `${mismatches.length} of ${samples} samples out of step`)
    assert.ok(seen.size >= 2, `the overlay showed ${seen.size} different cues`)
    for (const text of seen) assert.ok(text.split(' ').length <= 10, `"${text}" has more than ten words`)
  })

  await check('closing the video panel while playing keeps the sound; reopening shows the same element', async () => {
    await page.getByTestId('playback-toggle').click()
    await waitUntil('playing again', async () => !(await mediaState()).paused)
    await viewer.getByTestId('panel-close-video').click()
    const closed = await mediaState()
    assert.equal(closed.inPanel, false)
    assert.equal(closed.connected, true)
    await waitUntil('the sound moving on', async () => {
      const now = await mediaState()
      return !now.paused && now.time > closed.time + 0.3
    })
    await page.getByTestId('playback-settings').click()
    await page.getByRole('switch', { name: 'Video', exact: true }).click()
    await page.keyboard.press('Escape')
    await viewer.getByTestId('panel-close-video').waitFor()
    assert.equal(
      await page.evaluate(() => document.querySelector('[data-testid="video-panel"] video') === window.__sharedVideo),
      true,
    )
    assert.equal((await mediaState()).paused, false)
  })

  await check(
    "read by a reading voice, the session hides the video tile; the recording's own audio brings it back",
    async () => {
      // The reading voice chosen for this display language, as the settings dialog stores it.
      await page.evaluate(() =>
        localStorage.setItem(
          'qv-reading-voice',
          JSON.stringify({ state: { voiceByLanguage: { 'en-US': 'flite-slt' } }, version: 1 }),
        ),
      )
      await page.goto(`${site.url}/session/${sessionId}`)
      await viewer.getByTestId('panel-close-video').waitFor()
      await viewer.getByTestId('panel-close-transcript').waitFor()
      const before = await tiles()
      const readTrigger = viewer.getByTitle('Read', { exact: true })
      await readTrigger.click()
      await page.getByRole('button', { name: 'Read whole transcript' }).click()
      await page.getByRole('button', { name: 'Generate Sarah reading' }).click()
      await waitUntil(
        'the reading voice playing',
        async () => {
          const now = await playing()
          return !!now && now.src.includes('/storage/voices/') && !now.paused
        },
        120_000,
      )
      assert.equal(await viewer.getByTestId('video-panel').count(), 0, 'no video tile while the voice reads')
      assert.deepEqual(
        await tileIds(),
        before.map((tile) => tile.split(' ')[0]).filter((id) => id !== 'video'),
      )
      await page.getByTestId('playback-settings').click()
      await page.getByRole('switch', { name: 'Transcript', exact: true }).waitFor()
      assert.equal(await page.getByRole('switch', { name: 'Video', exact: true }).count(), 0, 'nor offered')
      await page.keyboard.press('Escape')
      await readTrigger.click()
      await page.getByRole('button', { name: 'Switch to original audio' }).click()
      await viewer.getByTestId('video-panel').waitFor()
      // Shown again as it was kept: the same tiles in the same places.
      await waitUntil('the layout as it was', async () => JSON.stringify(await tiles()) === JSON.stringify(before))
    },
  )

  await check('a PDF session shows its document in the PDF viewer', async () => {
    const pdfPath = join(workDir, 'Handout.pdf')
    await writeFile(pdfPath, onePagePdf('Photosynthesis handout'))
    await page.goto(`${site.url}/upload`)
    await page.getByLabel('Select file to upload').setInputFiles(pdfPath)
    const naming = page.getByRole('dialog', { name: 'Upload Session' })
    await naming.getByLabel('Session title').fill('Handout')
    await naming.getByRole('button', { name: 'Upload' }).click()
    await page
      .locator('[data-sonner-toast]')
      .filter({ hasText: 'File uploaded successfully' })
      .waitFor({ timeout: 60_000 })
    const documentSession = await waitUntil('the document session on the server', async () =>
      (await callApi('GET', '/self/sessions')).json.data.find((session) => session.title === 'Handout'),
    )
    await page.goto(`${site.url}/session/${documentSession.id}`)
    await viewer.locator('[data-pdf-viewer]').waitFor({ timeout: 30_000 })
    await waitUntil(
      'the page count',
      async () => (await viewer.getByTestId('pdf-page-indicator').textContent()) === '1 / 1',
      30_000,
    )
    await viewer.locator('[data-pdf-viewer]').getByText('Photosynthesis handout').waitFor({ timeout: 30_000 })
  })

  await check('no page errors', async () => assert.deepEqual(pageErrors, []))
} finally {
  await stop()
  await rm(workDir, { recursive: true, force: true })
  finish()
}
