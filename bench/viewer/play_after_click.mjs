// Play after a click on a word in the session page, in Debian's Chromium and in the desktop
// host's web view: the time from the press of play until the media's own position moves on,
// on a spoken clip the local server transcribed. The first play (the page's first sound) is
// printed apart; the timed ones start, as a user's do, from media that has played and sat
// paused. Each figure is printed with its target and the machine's load.
// usage: node bench/viewer/play_after_click.mjs BUILD_DIR (inside scripts/with-xvfb)
import { mkdtemp, rm } from 'node:fs/promises'
import os from 'node:os'
import { join } from 'node:path'
import { apiSignIn, logInOnPage } from '../../apps/desktop/web/e2e/lib/accounts.mjs'
import { launchBrowser } from '../../apps/desktop/web/e2e/lib/browser.mjs'
import {
  createHostSandbox,
  hostBuildDir,
  logInInWindow,
  startHost,
  startKeyring,
  startPulseAudio,
  waitForMainPage,
} from '../../apps/desktop/web/e2e/lib/desktop-host.mjs'
import { pointAtServers, sharedFrontEnd } from '../../apps/desktop/web/e2e/lib/journey-build.mjs'
import { browserPage, hostPage } from '../../apps/desktop/web/e2e/lib/page-driver.mjs'
import { serveDirectory } from '../../apps/desktop/web/e2e/lib/serve.mjs'
import {
  makeViewerClip,
  viewerPlayer,
  waitForSessionPage,
} from '../../apps/desktop/web/e2e/lib/session-viewer-checks.mjs'
import { uploadRecordingSession, waitForTranscript } from '../../apps/desktop/web/e2e/lib/session-upload.mjs'
import { startServer } from '../../apps/desktop/web/e2e/lib/talvane-server.mjs'
import { loadNote, median } from '../lib/figures.mjs'

const rounds = 9
const targetMs = 1000
const owner = { email: 'olive.owner@example.com', password: 'Corr3ct-Horse', firstName: 'Olive', lastName: 'Owner' }

/** Times the plays in one page driver on the session's page and prints them. */
async function timePlays(label, page, words) {
  const player = viewerPlayer(page)
  const last = words.length - 1
  const first = await player.playFromWord(0, last)
  await player.pause()
  const plays = []
  for (let round = 0; round < rounds; round += 1) {
    // A different word each time, so each press follows a seek.
    plays.push(await player.playFromWord(1 + (round % (last - 1)), last))
    await player.pause()
  }
  const times = plays.map((play) => play.movedAfterMs)
  const worst = plays.reduce((slowest, play) => (play.movedAfterMs > slowest.movedAfterMs ? play : slowest))
  console.log(
    `${label}: play after a word click moves the media on in ${median(times).toFixed(0)} ms (target < ${targetMs}; median of ${rounds}, slowest ${worst.movedAfterMs.toFixed(0)} ms: ${worst.events.join(', ')}); the page's first play ${first.movedAfterMs.toFixed(0)} ms; ${loadNote()}`,
  )
}

async function bench() {
  const build = hostBuildDir('viewer play bench')
  const frontEnd = sharedFrontEnd()
  const workDir = await mkdtemp(join(os.tmpdir(), 'talvane-play-bench-'))
  const site = await serveDirectory(frontEnd)
  const server = await startServer(build, { allowedOrigins: [site.url, 'app://localhost'] })
  const stops = [() => rm(workDir, { recursive: true, force: true }), () => site.close(), () => server.stop()]
  try {
    const seeded = await server.api('POST', '/__test/seed', { accounts: [owner] })
    if (seeded.status !== 200) throw new Error(`seeding answered ${seeded.status}: ${JSON.stringify(seeded.json)}`)
    const { token } = await apiSignIn(server, owner.email, owner.password)
    const clip = await makeViewerClip(workDir)
    const { sessionId, uploadId } = await uploadRecordingSession(server, token, { title: 'Photosynthesis', ...clip })
    const words = await waitForTranscript(server, token, uploadId)

    const { context, close } = await launchBrowser()
    stops.unshift(close)
    await pointAtServers(context, server.url)
    const tab = await context.newPage()
    await logInOnPage(tab, site.url, owner.email, owner.password)
    await tab.goto(`${site.url}/session/${sessionId}`)
    const chromium = browserPage(tab, site.url)
    await waitForSessionPage(chromium)
    await timePlays('viewer, Chromium', chromium, words)
    await close()
    stops.shift()

    const sandbox = await createHostSandbox({ frontendDir: frontEnd, serverUrl: server.url })
    stops.unshift(() => sandbox.remove())
    const keyring = await startKeyring(sandbox)
    stops.unshift(() => keyring.stop())
    const pulse = await startPulseAudio(sandbox)
    stops.unshift(() => pulse.stop())
    const host = startHost(build, sandbox)
    stops.unshift(() => host.stop())
    await waitForMainPage(sandbox)
    await logInInWindow(sandbox, owner)
    const inHost = hostPage(sandbox)
    await inHost.goto(`/session/${sessionId}`)
    await waitForSessionPage(inHost)
    await timePlays('viewer, desktop host', inHost, words)
  } finally {
    for (const stop of stops) await stop()
  }
}

await bench()
