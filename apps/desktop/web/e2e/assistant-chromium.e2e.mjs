// The study assistant in Debian's Chromium against the local server's study agent. A lecture
// spoken by flite is uploaded and transcribed; the fake microphone plays a question spoken by
// flite. The words the server heard come back as a user message, the agent answers in text and speech
// (audio frames arrive), the orb is drawn and its output level moves while it speaks, and muting the agent
// silences it while its frames still come.
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { apiSignIn, callWithToken, logInOnPage } from './lib/accounts.mjs'
import { chromiumArgs } from './lib/browser.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { makeSpeechClip, wordsPattern } from './lib/speech-clip.mjs'
import { uploadSpokenSession } from './lib/spoken-session.mjs'

const workDir = await mkdtemp(join(tmpdir(), 'talvane-assistant-'))
const lecture = await makeSpeechClip(
  workDir,
  'The library opens at eight in the morning. Students borrow books from the library every day.',
  { name: 'lecture.wav', silenceSeconds: 1 },
)
const question = await makeSpeechClip(workDir, 'When does the library open in the morning?', {
  name: 'question.wav',
  silenceSeconds: 4,
})
// A fair hearing of the question holds one of these.
const questionWords = wordsPattern(['library', 'open', 'morning'])

const { check, finish } = createChecks('assistant-chromium')
const { server, site, page, pageErrors, stop } = await startBrowserJourney('assistant', {
  args: [
    ...chromiumArgs,
    '--use-fake-device-for-media-stream',
    '--use-fake-ui-for-media-stream',
    `--use-file-for-fake-audio-capture=${question}`,
    '--autoplay-policy=no-user-gesture-required',
  ],
  permissions: ['microphone'],
})

// What the agent's socket carried, by frame type, and the words the server heard the user say.
const frames = { sent: [], received: [], heard: [] }
page.on('websocket', (socket) => {
  if (!socket.url().includes('/v1/agent/conversation')) return
  socket.on('framesent', ({ payload }) => frames.sent.push(JSON.parse(String(payload)).type))
  socket.on('framereceived', ({ payload }) => {
    const frame = JSON.parse(String(payload))
    frames.received.push(frame.type)
    if (frame.type === 'user_transcript') frames.heard.push(frame.text)
  })
})
const received = (type) => frames.received.filter((entry) => entry === type).length

const person = { email: 'ada.assistant@example.com', password: 'Corr3ct-Horse', firstName: 'Ada', lastName: 'Asks' }
const seeded = await server.api('POST', '/__test/seed', { accounts: [person] })
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))

const panel = () => page.getByTestId('study-assistant-panel')
const messages = (role) => panel().locator(`[data-testid="assistant-messages"] [data-role="${role}"]`)
const orbLevel = () => panel().getByTestId('voice-orb').last().getAttribute('data-output-level')

try {
  await check('a transcribed lecture opens with the assistant panel offering both starts', async () => {
    await logInOnPage(page, site.url, person.email, person.password)
    await uploadSpokenSession(page, site.url, lecture, 'Library hours')
    await page.waitForURL((url) => url.pathname === '/dashboard')
    const { token } = await apiSignIn(server, person.email, person.password)
    const sessions = (await callWithToken(server, token, 'GET', '/self/sessions')).json.data
    await page.goto(`${site.url}/session/${sessions.find((session) => session.title === 'Library hours').id}`)
    await page.getByRole('button', { name: 'Study Assistant' }).first().click()
    await panel().getByText("Hi! I'm your study assistant. Let me know what you're looking for.").waitFor()
    await panel()
      .getByRole('button', { name: /^Assistant voice: \S/ })
      .waitFor()
    await panel().getByRole('button', { name: 'Start conversation' }).waitFor()
  })

  await check('the orb is drawn with WebGL, its disc on the screen', async () => {
    const orb = panel().getByTestId('voice-orb').first()
    assert.equal(await orb.getAttribute('data-orb'), 'webgl')
    // What the screen shows of it, read back by the page: once faded in, most of the box differs
    // from its corner, where the panel's background shows.
    await waitUntil('the disc on the screen', async () => {
      const shot = (await orb.screenshot()).toString('base64')
      return page.evaluate(async (png) => {
        const image = new Image()
        image.src = `data:image/png;base64,${png}`
        await image.decode()
        const copy = document.createElement('canvas')
        copy.width = image.width
        copy.height = image.height
        const context = copy.getContext('2d')
        context.drawImage(image, 0, 0)
        const { data } = context.getImageData(0, 0, copy.width, copy.height)
        let differing = 0
        for (let index = 0; index < data.length; index += 4)
          if ([0, 1, 2].some((channel) => Math.abs(data[index + channel] - data[channel]) > 24)) differing += 1
        return differing > data.length / 4 / 3
      }, shot)
    })
  })

  await check('the spoken question comes back as a user message and the agent answers in text and audio', async () => {
    await panel().getByRole('button', { name: 'Start conversation' }).click()
    await panel().getByRole('button', { name: 'Switch to text' }).waitFor({ timeout: 30_000 })
    // The fake microphone repeats the question: one of its hearings holds its words.
    await waitUntil(
      'a user message of the words the server heard in the spoken question',
      async () => {
        const said = await messages('user').allTextContents()
        const shown = frames.heard.filter((text) => questionWords.test(text) && said.some((row) => row.includes(text)))
        if (shown.length > 0) return true
        throw new Error(`the user messages: ${JSON.stringify(said)}; heard: ${JSON.stringify(frames.heard)}`)
      },
      90_000,
    )
    await messages('agent').first().waitFor({ timeout: 60_000 })
    await waitUntil('audio frames of the answer', () => received('audio') > 0, 60_000)
    assert.ok(frames.sent.includes('user_audio_chunk'), 'the microphone went up')
    assert.ok(received('vad_score') > 0, 'the agent scored the speech')
  })

  await check('the orb’s output level moves while the agent speaks', async () => {
    await waitUntil('the orb above silence', async () => Number((await orbLevel()) ?? 0) > 0, 60_000)
  })

  await check('muting the agent stops its audio while its answers still arrive', async () => {
    await panel().getByRole('button', { name: 'Mute agent' }).click()
    await panel().getByRole('button', { name: 'Unmute agent' }).waitFor()
    const before = received('audio')
    await waitUntil('another answer’s audio frames', () => received('audio') > before, 90_000)
    await waitUntil('the orb silent', async () => Number((await orbLevel()) ?? 1) === 0, 20_000)
  })

  await check('ending the conversation leaves it readable with Restart', async () => {
    await panel().getByRole('button', { name: 'End conversation' }).click()
    await panel().getByRole('button', { name: 'Restart' }).waitFor()
    assert.ok((await messages('agent').count()) > 0)
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
  await rm(workDir, { recursive: true, force: true })
}
finish()
