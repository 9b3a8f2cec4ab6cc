// A screen recording in the real desktop host under Xvfb: the host's own screen source gives
// the frames, the PulseAudio null sink plays a 660 Hz sine that loopback capture hears, and
// our recorder makes a WebM whose video GStreamer decodes at the screen's size, with the
// page's colours where they were, and whose audio track decodes for as long as was recorded
// and holds that sine.
import assert from 'node:assert/strict'
import { createChecks } from './lib/checks.mjs'
import {
  createHostSandbox,
  evalInWindow,
  hostBuildDir,
  insideXvfb,
  readProbes,
  startHost,
  startPulseAudio,
  waitUntil,
} from './lib/desktop-host.mjs'
import { decodeWebmOpus, decodeWebmVideo, lastVideoFrameColours } from './lib/media-check.mjs'
import { buildRecorderHarness, changingPageScript } from './lib/recorder-harness.mjs'

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = hostBuildDir('screen-recording-desktop')
  const { check, finish } = createChecks('screen-recording-desktop')
  const harness = await buildRecorderHarness()
  const sandbox = await createHostSandbox()
  const pulse = await startPulseAudio(sandbox, { sineHz: 440, speakerSineHz: 660 })
  const host = startHost(nativeBuild, sandbox)
  const inMain = (body) => evalInWindow(sandbox, body)
  try {
    await waitUntil('the main page to load', () =>
      readProbes(sandbox).some((probe) => probe.probe === 'page-loaded' && probe.label === 'main'),
    )
    await inMain(`${harness}\nreturn true`)
    await inMain(changingPageScript)
    // Two squares of fixed colours: a red taken for blue (or a picture shifted) shows in the recording.
    await inMain(`
      for (const [left, colour] of [[400, '#ff0000'], [600, '#0000ff']]) {
        const square = document.createElement('div')
        square.style.cssText = 'position:fixed;top:400px;width:120px;height:120px;z-index:2147483647;left:' + left + 'px;background:' + colour
        document.body.append(square)
      }
      return true`)

    await check(
      "5 s of the screen with the system audio: video at the screen's size, the sine in an audio track as long",
      async () => {
        const result = await inMain(
          'return await window.recorderHarness.recordScreen({ recordMs: 5000, microphone: false })',
        )
        assert.equal(result.failure, null)
        assert.equal(result.systemAudio, true, 'the bridge started')
        assert.equal(result.mimeType, 'video/webm;codecs=vp8,opus')
        assert.deepEqual(result.size, { width: 1920, height: 1080 })
        const bytes = Buffer.from(result.base64, 'base64')
        const audio = await decodeWebmOpus(bytes)
        assert.equal(audio.docType, 'webm')
        assert.ok(audio.seconds >= 4 && audio.seconds <= 6, `decoded ${audio.seconds} s of audio`)
        assert.ok(
          Math.abs(audio.dominantHz - 660) < 5,
          `the recording's audio holds ${audio.dominantHz} Hz; the null sink plays 660 Hz`,
        )
        const video = await decodeWebmVideo(bytes)
        assert.equal(video.width, 1920)
        assert.equal(video.height, 1080)
        assert.ok(video.frames >= 5, `${video.frames} frames decoded (encoded ${JSON.stringify(result.video)})`)
        const [red, blue] = await lastVideoFrameColours(bytes, [
          [460, 460],
          [660, 460],
        ])
        const near = (colour, expected) => colour.every((value, index) => Math.abs(value - expected[index]) < 48)
        assert.ok(near(red, [255, 0, 0]), `the red square is ${red} in the recording`)
        assert.ok(near(blue, [0, 0, 255]), `the blue square is ${blue} in the recording`)
      },
    )

    await check('without either audio source the recording is video alone', async () => {
      const result = await inMain(
        'return await window.recorderHarness.recordScreen({ recordMs: 2000, microphone: false, systemAudio: false })',
      )
      assert.equal(result.failure, null)
      assert.equal(result.mimeType, 'video/webm;codecs=vp8')
      const video = await decodeWebmVideo(Buffer.from(result.base64, 'base64'))
      assert.equal(video.width, 1920)
      assert.ok(video.frames >= 2, `${video.frames} frames decoded`)
    })
  } finally {
    await host.stop()
    await pulse.stop()
    await sandbox.remove()
  }
  finish()
}
