// Reading voices in Debian's Chromium against a local talvane-server: a clip spoken by flite is
// uploaded and transcribed for real; its owner, whose stored reading voice has not been made
// for it, reads the transcript from the read menu, is offered the voice, has it made (the menu
// says so meanwhile), and then hears it with the highlighted words following the voice's own
// timings; switching back restores the recording's audio.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { apiSignIn, callWithToken, logInOnPage, seedOrganisation } from './lib/accounts.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { uploadSpokenSession } from './lib/spoken-session.mjs'

const { check, finish } = createChecks('reading-voices')
const { server, site, page, pageErrors, stop } = await startBrowserJourney('reading-voices')
const workDir = await mkdtemp(join(tmpdir(), 'talvane-reading-voices-'))

const password = 'Corr3ct-Horse'
const owner = { email: 'rita.reader@example.com', firstName: 'Rita', lastName: 'Reader' }
const clip = join(workDir, 'lecture.wav')
await promisify(execFile)('flite', [
  '-voice',
  'awb',
  '-t',
  'Plants turn sunlight into sugar. The leaves hold the green pigment. Roots carry water up the stem. ' +
    'At night the plant breathes out a little of the gas it took in. Farmers count on this every season.',
  '-o',
  clip,
])
const seeded = await server.api('POST', '/__test/seed', { accounts: [{ ...owner, password }] })
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
await seedOrganisation(server, [[owner, 'instructor']])
const ownerAuth = await apiSignIn(server, owner.email, password)
const callAs = (method, path, body) => callWithToken(server, ownerAuth.token, method, path, body)

// The page's media element, however it was made, for the checks to read its time.
await page.addInitScript(() => {
  const play = HTMLMediaElement.prototype.play
  HTMLMediaElement.prototype.play = function (...args) {
    window.__talvaneMedia = this
    return play.apply(this, args)
  }
})
const media = () =>
  page.evaluate(() => {
    const element = window.__talvaneMedia
    return element
      ? { src: element.currentSrc || element.src, time: element.currentTime, paused: element.paused }
      : null
  })

const viewer = page.getByTestId('session-viewer')
const readTrigger = viewer.getByTitle('Read', { exact: true })
const voiceId = 'flite-slt'
let sessionId = ''
let uploadId = ''

try {
  await check('the owner uploads a spoken clip and the server transcribes it', async () => {
    await logInOnPage(page, site.url, owner.email, password)
    await uploadSpokenSession(page, site.url, clip, 'Plants')
    sessionId = (await callAs('GET', '/self/sessions')).json.data.find((session) => session.title === 'Plants').id
    uploadId = (await callAs('GET', `/self/sessions/${sessionId}`)).json.data.uploads[0].id
  })

  await check('with a reading voice not made yet, reading the transcript offers to make it', async () => {
    // The reading voice chosen for this display language, as the settings dialog stores it.
    await page.evaluate((id) => {
      localStorage.setItem(
        'qv-reading-voice',
        JSON.stringify({ state: { voiceByLanguage: { 'en-US': id } }, version: 1 }),
      )
    }, voiceId)
    await page.goto(`${site.url}/session/${sessionId}`)
    await viewer.getByTestId('panel-close-transcript').waitFor()
    await viewer.locator('[data-active-word], [id^="0-"]').first().waitFor()
    await readTrigger.click()
    await page.getByRole('button', { name: 'Read whole transcript' }).click()
    await page.getByText("This recording hasn't been read in Sarah yet.").waitFor()
  })

  await check('generating shows "Generating voice…", then the voice plays from the start', async () => {
    await page.getByRole('button', { name: 'Generate Sarah reading' }).click()
    await readTrigger.getByText('Generating voice…').waitFor()
    await waitUntil(
      'the reading voice playing',
      async () => {
        const now = await media()
        return now && now.src.includes('/storage/voices/') && !now.paused && now.time > 0.5
      },
      120_000,
    )
    await readTrigger.getByText('Read', { exact: true }).waitFor()
    await page.locator('span', { hasText: 'Reading transcript' }).getByText('Sarah', { exact: true }).waitFor()
  })

  await check("the highlighted word follows the voice's timings, not the recording's", async () => {
    const own = (await callAs('GET', `/self/uploads/${uploadId}/voices/default`)).json.data.alignmentJson
    const voiced = (await callAs('GET', `/self/uploads/${uploadId}/voices/${voiceId}`)).json.data.alignmentJson
    assert.equal(voiced.length, own.length, 'one spoken word per transcript word')
    const drift = Math.max(...voiced.map((word, index) => Math.abs(word.start - own[index].start)))
    assert.ok(drift > 0.3, `the voice's timings hardly differ from the recording's (${drift} s)`)
    // Sampled while it plays: the marked word is the one the voice speaks at that time.
    let agreed = 0
    for (let sample = 0; sample < 6; sample += 1) {
      const { time, paused } = await media()
      if (paused) break
      const marked = await viewer
        .locator('[data-active-word]')
        .first()
        .getAttribute('id')
        .catch(() => null)
      const after = (await media()).time
      if (marked) {
        const index = Number(marked.split('-')[1])
        const word = voiced[index]
        assert.ok(word, `no voiced word ${index}`)
        assert.ok(
          word.start <= after + 0.35 && word.end >= time - 0.35,
          `word ${index} (${word.start}–${word.end} s) marked at ${time}–${after} s`,
        )
        agreed += 1
      }
      // The next sample once the voice has moved on by about a word, or has ended.
      await waitUntil('the voice to move on', async () => {
        const now = await media()
        return now.paused || now.time >= after + 0.4
      })
    }
    assert.ok(agreed >= 2, `only ${agreed} marked words were seen while the voice played`)
  })

  await check('switching to the original audio plays the recording again', async () => {
    await readTrigger.click()
    await page.getByRole('button', { name: 'Switch to original audio' }).click()
    await readTrigger.click()
    await page.getByRole('button', { name: 'Read whole transcript' }).click()
    await waitUntil(
      'the recording playing again',
      async () => {
        const now = await media()
        return now && now.src.includes('/storage/files/') && !now.paused
      },
      30_000,
    )
  })

  await check('no page errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
  await rm(workDir, { recursive: true, force: true })
  finish()
}
