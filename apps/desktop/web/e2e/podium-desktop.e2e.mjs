// The podium preview in the real desktop host under Xvfb, against the local server's simulated
// podiums: the media room's picture (drawn on a canvas, captured as a video track) and sound
// (an AudioWorklet into a media-stream destination) reach the host's web view, and the report
// says what it measured.
import assert from 'node:assert/strict'
import { existsSync } from 'node:fs'
import { createChecks } from './lib/checks.mjs'
import {
  createHostSandbox,
  evalInWindow,
  hostBinary,
  insideXvfb,
  startHost,
  startPulseAudio,
  waitForMainPage,
} from './lib/desktop-host.mjs'
import { sharedFrontEnd } from './lib/journey-build.mjs'
import { buildPageScript } from './lib/page-script.mjs'
import { podiumCaller, podiumPeople, roomOne, seedPodiums } from './lib/podiums.mjs'
import { findNativeBuildDir, startServer } from './lib/talvane-server.mjs'

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = findNativeBuildDir()
  if (!nativeBuild || !existsSync(hostBinary(nativeBuild))) {
    console.error('podium-desktop: talvane-test-host or talvane-server not found (pass the CMake build folder)')
    process.exit(1)
  }
  const { check, finish } = createChecks('podium-desktop')
  const harness = await buildPageScript('podium-harness/harness.ts')
  const server = await startServer(nativeBuild, { allowedOrigins: ['app://localhost'] })
  await seedPodiums(server)
  const ann = await podiumCaller(server, podiumPeople.ann)
  const sandbox = await createHostSandbox({ frontendDir: sharedFrontEnd(), serverUrl: server.url })
  const pulse = await startPulseAudio(sandbox)
  const host = startHost(nativeBuild, sandbox)
  const inMain = (body, timeoutMs) => evalInWindow(sandbox, body, 'main', timeoutMs)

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
  } finally {
    await host.stop()
    await pulse.stop()
    await server.stop()
    await sandbox.remove()
  }
  finish()
}
