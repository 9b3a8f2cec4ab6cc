// The podium in the real desktop host under Xvfb, against the local server's simulated podiums:
// the media room's picture (drawn on a canvas, captured as a video track) and sound (an
// AudioWorklet into a media-stream destination) reach the host's web view, and the report says
// what it measured; then an instructor previews "Room 101" on the podium page and records on it.
import assert from 'node:assert/strict'
import { createChecks } from './lib/checks.mjs'
import { hostBuildDir, insideXvfb, waitForMainPage, waitUntil } from './lib/desktop-host.mjs'
import { startDesktopRun } from './lib/desktop-run.mjs'
import { buildPageScript } from './lib/page-script.mjs'
import {
  podiumCaller,
  podiumPassword,
  podiumPeople,
  roomOne,
  seedPodiums,
  waitForPodiumSession,
} from './lib/podiums.mjs'

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = hostBuildDir('podium-desktop')
  const { check, finish } = createChecks('podium-desktop')
  const harness = await buildPageScript('podium-harness/harness.ts')
  const desktop = await startDesktopRun(nativeBuild, { pulse: true })
  const { server, sandbox } = desktop
  await seedPodiums(server)
  const ann = await podiumCaller(server, podiumPeople.ann)
  desktop.startHost()
  const { inMain } = desktop
  const button = (name) =>
    `[...document.querySelectorAll('button')].find((b) => (b.getAttribute('aria-label') ?? b.textContent.trim()) === ${JSON.stringify(name)})`
  const press = async (name) => {
    await waitUntil(
      `the button "${name}"`,
      () => inMain(`return !!${button(name)} && !${button(name)}.disabled`),
      60_000,
    )
    await inMain(`${button(name)}.click(); return true`)
  }
  const pictureSum = `
    const video = document.querySelector('video[aria-label="Live preview from Room 101"]')
    const canvas = document.createElement('canvas')
    canvas.width = 64
    canvas.height = 36
    const context = canvas.getContext('2d')
    context.drawImage(video, 0, 0, 64, 36)
    let sum = 0
    for (const value of context.getImageData(0, 0, 64, 36).data) sum = (sum * 31 + value) % 1000000007
    return sum`

  try {
    await check("the host's web view shows the podium's moving picture and hears its sound", async () => {
      await waitForMainPage(sandbox)
      await inMain(`${harness}\nreturn true`)
      const preview = await ann.call('POST', `/self/podiums/${roomOne.id}/start-preview-stream`, {})
      assert.equal(preview.status, 200, JSON.stringify(preview.json))
      const { livekitUrl, viewerToken } = preview.json.data
      const report = await inMain(
        `return await window.podiumHarness.watch(${JSON.stringify(livekitUrl)}, ${JSON.stringify(viewerToken)}, 4)`,
        60_000,
      )
      await inMain('await window.podiumHarness.leave(); return true')
      console.log(`podium-desktop: measured in the host: ${JSON.stringify(report)}`)
      assert.equal(report.captureStream, true)
      assert.equal(report.audioWorklet, true)
      assert.equal(report.mediaStreamDestination, true)
      assert.deepEqual([...report.tracks].sort(), ['audio', 'video'])
      assert.deepEqual(report.pictureSize, [640, 360])
      // About twenty looks in four seconds at a picture of 15 frames a second.
      assert.ok(report.pictureChanges >= 5, `the picture changed ${report.pictureChanges} times`)
      assert.ok(report.peakLevel > 0.05, `the sound peaked at ${report.peakLevel}`)
      assert.equal(report.soundElementPlaying, true)
    })

    await check('the podium page previews Room 101 and records on it', async () => {
      await desktop.signIn({ email: podiumPeople.ann.email, password: podiumPassword })
      await press('Podium')
      const row = `[...document.querySelectorAll('[role="radio"]')].find((r) => r.textContent.includes('Room 101'))`
      await waitUntil('the podium list', () => inMain(`return !!${row}`), 30_000)
      await inMain(`${row}.click(); return true`)
      await press('Proceed')
      await waitUntil(
        'the preview picture',
        () =>
          inMain(
            `const v = document.querySelector('video[aria-label="Live preview from Room 101"]'); return !!v && v.videoWidth === 640 && !v.closest('[hidden]')`,
          ),
        60_000,
      )
      const first = await inMain(pictureSum)
      await waitUntil('the picture to move', async () => (await inMain(pictureSum)) !== first, 30_000)
      await waitUntil('the preview sound to play', () =>
        inMain(`const a = document.querySelector('audio'); return !!a && !a.paused`),
      )

      await press('Start recording')
      await waitUntil('the recording on the server', async () => {
        const active = await ann.call('GET', '/self/podiums/active-session')
        return active.json.data
      })
      const clock = `return document.querySelector('[data-testid="instructor-stopwatch-display"]').textContent`
      await waitUntil('the stopwatch at 0:03', async () => (await inMain(clock)) >= '0:03', 30_000)
      const { sessionId } = (await ann.call('GET', '/self/podiums/active-session')).json.data
      await press('Stop recording')
      await press('End session')
      await waitUntil('the processing notice', () =>
        inMain(
          `return [...document.querySelectorAll('[role="dialog"]')].some((d) => d.textContent.includes('Recording is being processed'))`,
        ),
      )
      const detail = await waitForPodiumSession(ann, sessionId)
      assert.match(detail.title, /^Room 101 - /)
    })
  } finally {
    await desktop.stop()
  }
  finish()
}
