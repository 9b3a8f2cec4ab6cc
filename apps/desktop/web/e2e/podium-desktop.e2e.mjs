// The podium in the real desktop host under Xvfb, against the local server's simulated podiums:
// the media room's picture (drawn on a canvas, captured as a video track) and sound (an
// AudioWorklet into a media-stream destination) reach the host's web view, and the report says
// what it measured; then an instructor previews "Room 101" on the podium page and records on it;
// comes back to a recording from the dashboard's banner, sees it stopped elsewhere and previews
// and records again, the web process living on throughout; and a web process killed by hand is
// replaced, the page saying so, with the podium's recording kept.
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { readFileSync } from 'node:fs'
import { createChecks } from './lib/checks.mjs'
import { hostBuildDir, insideXvfb, readProbes, waitForMainPage, waitUntil } from './lib/desktop-host.mjs'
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
  const host = desktop.startHost()
  const { inMain } = desktop
  const goTo = (path) =>
    inMain(
      `history.pushState({}, '', ${JSON.stringify(path)}); dispatchEvent(new PopStateEvent('popstate')); return true`,
    )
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
      // Remembered: a page loaded again finds the sign-in in the secret store.
      await desktop.signIn({ email: podiumPeople.ann.email, password: podiumPassword, remember: true })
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

    const previewPlaying = () =>
      waitUntil(
        'the preview picture',
        () =>
          inMain(
            `const v = document.querySelector('video[aria-label="Live preview from Room 101"]'); return !!v && v.videoWidth === 640 && !v.closest('[hidden]') && !v.paused`,
          ),
        60_000,
      )
    const dialogSays = (text) =>
      inMain(
        `return [...document.querySelectorAll('[role="dialog"]')].some((d) => d.textContent.includes(${JSON.stringify(text)}))`,
      )
    const webProcessEnds = () => readProbes(sandbox).filter((probe) => probe.probe === 'web-process-terminated')

    await check(
      "the dashboard banner's View session comes back to a recording; stopped elsewhere, the page previews and records again, alive throughout",
      async () => {
        // The saved session arrives while the page still previews: the notice goes, and the page answers.
        await waitUntil(
          'the processing notice to go',
          async () => !(await dialogSays('Recording is being processed')),
          60_000,
        )
        const started = await ann.call('POST', '/self/sessions/start-podium-recording', {
          podiumId: roomOne.id,
          title: 'Back from the dashboard',
        })
        assert.equal(started.status, 201, JSON.stringify(started.json))
        await goTo('/dashboard')
        await press('View session')
        await waitUntil('the own recording resumed', () => inMain(`return !!${button('Stop recording')}`), 60_000)
        await previewPlaying()

        await ann.call('POST', `/self/sessions/${started.json.data.sessionId}/stop-podium-recording`, {
          podiumId: roomOne.id,
        })
        // The page's watchdog sees it ended on its next looks.
        await waitUntil('the page told the recording stopped', () => dialogSays('Recording stopped'), 60_000)
        await press('OK')
        await press('Proceed')
        await previewPlaying()
        await press('Start recording')
        const again = await waitUntil('the next recording on the server', async () => {
          const active = await ann.call('GET', '/self/podiums/active-session')
          return active.json.data
        })
        await press('Stop recording')
        await press('End session')
        await waitUntil('the processing notice', () => dialogSays('Recording is being processed'))
        await waitForPodiumSession(ann, again.sessionId)
        assert.deepEqual(webProcessEnds(), [])
      },
    )

    await check('a web process killed by hand is replaced, the page says so, and the recording is kept', async () => {
      await goTo('/dashboard')
      const started = await ann.call('POST', '/self/sessions/start-podium-recording', {
        podiumId: roomOne.id,
        title: 'Through a crash',
      })
      assert.equal(started.status, 201, JSON.stringify(started.json))
      await press('View session')
      await previewPlaying()
      // Only this host's own web process: other hosts may run on the machine.
      const children = execFileSync('pgrep', ['-P', String(host.child.pid)], { encoding: 'utf8' })
        .trim()
        .split('\n')
        .map(Number)
      const web = children.filter((pid) => readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces'))
      assert.equal(web.length, 1, `the host's web processes: ${web.join(', ')}`)
      process.kill(web[0], 'SIGKILL')
      await waitUntil('the host to notice', () => webProcessEnds().length === 1, 30_000)
      assert.equal(webProcessEnds()[0].reason, 'crashed')
      await waitUntil(
        'the page loaded again, saying so',
        () =>
          inMain(
            `return [...document.querySelectorAll('[data-sonner-toast]')].some((t) => t.textContent.includes('The page stopped unexpectedly and was loaded again.'))`,
          ).catch(() => false),
        60_000,
      )
      assert.equal(await inMain('return location.pathname'), '/instructorpodium')
      const active = (await ann.call('GET', '/self/podiums/active-session')).json.data
      assert.equal(active?.sessionId, started.json.data.sessionId)
      // The notice is for the page loaded again only.
      await inMain('location.reload(); return true')
      await waitUntil(
        'the page loaded once more, untold',
        () =>
          inMain(
            `return !!document.querySelector('[role="radio"]') && window.__TALVANE_PAGE_RELOADED__ === undefined`,
          ).catch(() => false),
        60_000,
      )
      await ann.call('POST', `/self/sessions/${started.json.data.sessionId}/stop-podium-recording`, {
        podiumId: roomOne.id,
      })
    })
  } finally {
    await desktop.stop()
  }
  finish()
}
