// Live captions in the real desktop host under Xvfb: PulseAudio's default source is the
// monitor of a null sink into which a sentence spoken by flite is played, and the local
// server recognises it. A committed block holding words of the sentence appears in the
// captions panel; pausing the recording ends the stream, and starting again after resuming
// opens a new session with a fresh token.
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createChecks } from './lib/checks.mjs'
import { hostBuildDir, insideXvfb, waitUntil } from './lib/desktop-host.mjs'
import { startDesktopRun } from './lib/desktop-run.mjs'
import { captionPattern, makeSpeechClip } from './lib/speech-clip.mjs'

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = hostBuildDir('captions-desktop')
  const { check, finish } = createChecks('captions-desktop')
  const workDir = await mkdtemp(join(tmpdir(), 'talvane-captions-desktop-'))
  const clip = await makeSpeechClip(workDir)
  const desktop = await startDesktopRun(nativeBuild, { pulse: { speechFile: clip } })
  const { server } = desktop
  const account = { email: 'dee@example.com', password: 'Captions1!' }
  const created = await server.api('POST', '/users', {
    firstName: 'Dee',
    lastName: 'Desktop',
    name: 'Dee Desktop',
    location: 'GB',
    ...account,
  })
  assert.equal(created.status, 201, JSON.stringify(created.json))
  desktop.startHost()
  const { inMain } = desktop
  const onPath = (path) =>
    waitUntil(`the page ${path}`, async () => (await inMain('return location.pathname')) === path)
  // The server's own record of the streams: a reused token would be refused, not started.
  const streamsStarted = () => (server.log().match(/live captions started/g) ?? []).length
  const streamsEnded = () => (server.log().match(/live captions ended/g) ?? []).length
  const press = (selector) =>
    inMain(`
      const element = document.querySelector(${JSON.stringify(selector)})
      if (!element) throw new Error('nothing matches ' + ${JSON.stringify(selector)})
      element.click()
      return true`)
  const pressText = (text) =>
    inMain(`
      const button = [...document.querySelectorAll('[data-seam="live-captions"] button')].find((b) => b.textContent.trim() === ${JSON.stringify(text)})
      if (!button) throw new Error('no button ' + ${JSON.stringify(text)})
      button.click()
      return true`)
  const captionStatus = () =>
    inMain(`return document.querySelector('[data-testid="caption-status"]')?.textContent ?? null`)
  const captionTexts = () =>
    inMain(`return [...document.querySelectorAll('[data-caption-block="caption"]')].map((block) => block.textContent)`)
  const recordingState = () =>
    inMain(`return document.querySelector('[data-recording-state]')?.getAttribute('data-recording-state') ?? null`)
  const heard = (texts) => texts.some((text) => captionPattern.test(text))

  try {
    await check('signs in and opens the record page with its captions panel', async () => {
      await desktop.signIn(account)
      await waitUntil('the record card', () =>
        inMain(`return document.querySelector('[data-testid="record-card"]') !== null`),
      )
      await press('[data-testid="record-card"]')
      await onPath('/record')
      await waitUntil('the recording controls', () =>
        inMain(`return document.querySelector('button[aria-label="Start recording"]') !== null`),
      )
      if (!(await inMain(`return document.querySelector('[data-seam="live-captions"]') !== null`)))
        await press('button[aria-label="Show live captions"]')
      await waitUntil('the captions panel', () =>
        inMain(`return document.querySelector('[data-seam="live-captions"]') !== null`),
      )
    })

    await check('captions of the spoken sentence arrive while recording', async () => {
      await press('button[aria-label="Start recording"]')
      await waitUntil('the recording to run', async () => (await recordingState()) === 'recording')
      await pressText('Start live captioning')
      await waitUntil('the session to go live', async () => (await captionStatus()) === 'Live')
      await waitUntil('a caption holding words of the sentence', async () => heard(await captionTexts()), 60_000)
      assert.equal(streamsStarted(), 1)
    })

    await check(
      'pausing ends the stream; starting again after resuming opens a new one with a fresh token',
      async () => {
        await press('button[aria-label="Pause recording"]')
        await waitUntil('the recording to pause', async () => (await recordingState()) === 'paused')
        await waitUntil('captions to stop', async () => (await captionStatus()) !== 'Live')
        await waitUntil('the server to see the stream end', () => streamsEnded() === 1)
        await press('button[aria-label="Resume recording"]')
        await waitUntil('the recording to run again', async () => (await recordingState()) === 'recording')
        assert.equal(streamsStarted(), 1, 'resuming opens nothing by itself')
        const before = (await captionTexts()).length
        await pressText('Start live captioning')
        await waitUntil('the second session to go live', async () => (await captionStatus()) === 'Live')
        assert.equal(streamsStarted(), 2)
        await waitUntil('a caption of the second session', async () => (await captionTexts()).length > before, 60_000)
        await pressText('Stop live captioning')
        await waitUntil('the server to see the second stream end', () => streamsEnded() === 2)
      },
    )
  } finally {
    await desktop.stop()
    await rm(workDir, { recursive: true, force: true })
  }
  finish()
}
