// Our own recorder in the real desktop host under Xvfb, with a PulseAudio source playing a
// 440 Hz sine as the microphone: WebCodecs' video encoder is safe once the audio side has been
// asked first, and a recording of 5 s with one pause comes out in chunks that join into one
// WebM/Opus file GStreamer decodes, as long as the time recorded: from the page's own recorder,
// and from the host's, which takes a microphone recorded alone.
import assert from 'node:assert/strict'
import { createChecks } from './lib/checks.mjs'
import { hostBuildDir, insideXvfb, waitUntil } from './lib/desktop-host.mjs'
import { decodeWebmOpus } from './lib/media-check.mjs'
import { startRecorderHost } from './lib/recorder-harness.mjs'

await insideXvfb(import.meta.url, journey)

async function journey() {
  const nativeBuild = hostBuildDir('recorder-desktop')
  const { check, finish } = createChecks('recorder-desktop')
  const { inMain, pulse, stop } = await startRecorderHost(nativeBuild, { sineHz: 440 })
  try {
    await inMain(`window.recorderPageMark = 'still here'\nreturn true`)

    await check(
      'the video encoder, after the audio encoder was asked first, encodes without resetting the page',
      async () => {
        const result = await inMain('return await window.recorderHarness.primeThenEncodeVideo(30)')
        assert.deepEqual(result, { primed: true, encoded: 30 })
        // A dead web process comes back as a fresh page, without what this run put there.
        assert.equal(await inMain('return window.recorderPageMark ?? null'), 'still here')
      },
    )

    await check('the host records with our own recorder, as WebM/Opus', async () => {
      assert.equal(await inMain('return await window.recorderHarness.chooseRecorderKind()'), 'web-codecs')
      assert.equal(await inMain('return MediaRecorder.isTypeSupported("audio/webm;codecs=opus")'), false)
    })

    for (const kind of ['web-codecs', 'host-microphone']) {
      await check(`${kind}: 5 s with one pause join into one WebM/Opus file of 4 to 6 s holding the sine`, async () => {
        const result = await inMain(
          `return await window.recorderHarness.record([{ recordMs: 2500 }, { pauseMs: 1500 }, { recordMs: 2500 }], { kind: "${kind}" })`,
        )
        await assertHoldsTheSine(result)
      })
    }

    await check('a microphone recorded alone is recorded by the host, from the sound server', async () => {
      assert.equal(await inMain('return await window.recorderHarness.begin()'), 'audio/webm;codecs=opus')
      await waitUntil('the host to record the microphone', async () =>
        /media\.name = "Microphone"[\s\S]*application\.name = "Talvane"/.test(
          (await pulse.pactl('list', 'source-outputs')) ?? '',
        ),
      )
      await waitUntil(
        'a few seconds recorded',
        async () => (await inMain('return window.recorderHarness.recordedMs()')) >= 5000,
      )
      // Ended from here, so by then a little more than 5 s may have been recorded.
      await assertHoldsTheSine(await inMain('return await window.recorderHarness.end()'), false)
    })

    // A source that plays a tone from its very first sample, new to the sound server: a null
    // sink renders it two seconds ahead, so a listener that comes after hears nothing of it
    // until that block is done. Each recorder begins with its first sound all the same.
    for (const [kind, hz] of /** @type {[string, number][]} */ ([
      ['host-microphone', 660],
      ['web-codecs', 880],
    ])) {
      await check(
        `${kind}: a microphone that has just appeared, recorded at once, holds its tone from the first 200 ms`,
        async () => {
          const name = `fresh-${hz}`
          const loaded = []
          for (const module of [
            ['module-null-sink', `sink_name=${name}`],
            ['module-sine', `sink=${name}`, `frequency=${hz}`],
            [
              'module-remap-source',
              `source_name=${name}-microphone`,
              `master=${name}.monitor`,
              `source_properties=device.description=Fresh-${hz}`,
            ],
          ]) {
            const index = await pulse.pactl('load-module', ...module)
            assert.ok(index, `PulseAudio loads ${module[0]}`)
            loaded.push(index.trim())
          }
          try {
            await pulse.pactl('set-default-source', `${name}-microphone`)
            await inMain(`return await window.recorderHarness.begin({ kind: "${kind}" })`)
            await waitUntil(
              'a second recorded',
              async () => (await inMain('return window.recorderHarness.recordedMs()')) >= 1000,
            )
            const result = await inMain('return await window.recorderHarness.end()')
            assert.equal(result.failure, null)
            const decoded = await decodeWebmOpus(Buffer.from(result.base64, 'base64'))
            assert.ok(
              decoded.onsetSeconds !== null && decoded.onsetSeconds <= 0.2,
              `sound from ${decoded.onsetSeconds} s`,
            )
            // The time it says it recorded is time with sound in it.
            assert.ok(
              decoded.seconds >= result.recordedMs / 1000 - 0.2,
              `decoded ${decoded.seconds} s of ${result.recordedMs} ms`,
            )
            assert.ok(Math.abs(decoded.dominantHz - hz) < 20, `the new microphone's tone (${decoded.dominantHz} Hz)`)
          } finally {
            await pulse.pactl('set-default-source', 'microphone')
            for (const index of loaded.reverse()) await pulse.pactl('unload-module', index)
          }
        },
      )
    }

    // Last, since the microphone is gone after it.
    await check(
      'a microphone that goes away mid-recording ends it with a reason, keeping what was recorded',
      async () => {
        await inMain('return await window.recorderHarness.begin()')
        await waitUntil(
          'two seconds recorded',
          async () => (await inMain('return window.recorderHarness.recordedMs()')) >= 2000,
        )
        const modules = (await pulse.pactl('list', 'short', 'modules')) ?? ''
        const remap = modules.split('\n').find((line) => line.includes('module-remap-source'))
        assert.ok(remap, modules)
        await pulse.pactl('unload-module', remap.split('\t')[0])
        await waitUntil('the recorder to stop', async () => inMain('return window.recorderHarness.failure() !== null'))
        const result = await inMain('return await window.recorderHarness.end()')
        assert.match(result.failure, /^The microphone stopped/)
        const decoded = await decodeWebmOpus(Buffer.from(result.base64, 'base64'))
        assert.ok(decoded.seconds >= 1.5, `decoded ${decoded.seconds} s`)
        assert.ok(Math.abs(decoded.dominantHz - 440) < 20, `the sine comes through (${decoded.dominantHz} Hz)`)
      },
    )
  } finally {
    await stop()
  }
  finish()

  /** Recorded by the recorder's own clock for at least 5 s (and under 6 s, given `bounded`). */
  async function assertHoldsTheSine(result, bounded = true) {
    assert.equal(result.failure, null)
    assert.equal(result.mimeType, 'audio/webm;codecs=opus')
    assert.ok(result.chunkSizes.length >= 4, `chunks about once a second (got ${result.chunkSizes.length})`)
    const recordedMs = result.recordedMs
    assert.ok(recordedMs >= 5000 && (!bounded || recordedMs < 6000), `recorded ${recordedMs} ms by the clock`)
    const decoded = await decodeWebmOpus(Buffer.from(result.base64, 'base64'))
    assert.equal(decoded.docType, 'webm')
    const seconds = decoded.seconds
    assert.ok(seconds >= 4 && (!bounded || seconds <= 6), `decoded ${seconds} s`)
    assert.ok(Math.abs(decoded.dominantHz - 440) < 20, `the sine comes through (${decoded.dominantHz} Hz)`)
    assert.equal(await inMain('return window.recorderPageMark ?? null'), 'still here')
  }
}
