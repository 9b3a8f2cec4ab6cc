// The recorder in Debian's Chromium with its fake microphone: MediaRecorder makes WebM/Opus
// there, so it is the one chosen; 5 s with one pause join into one file of 4 to 6 s.
import assert from 'node:assert/strict'
import { mkdtemp, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { chromiumArgs, launchBrowser } from './lib/browser.mjs'
import { createChecks } from './lib/checks.mjs'
import { decodeWebmOpus } from './lib/media-check.mjs'
import { buildRecorderHarness } from './lib/recorder-harness.mjs'
import { serveDirectory } from './lib/serve.mjs'

const { check, finish } = createChecks('recorder-chromium')
const pageDir = await mkdtemp(join(tmpdir(), 'talvane-recorder-page-'))
await writeFile(join(pageDir, 'harness.js'), await buildRecorderHarness())
await writeFile(
  join(pageDir, 'index.html'),
  '<!doctype html><title>recorder</title><script src="/harness.js"></script>',
)
const site = await serveDirectory(pageDir)
const { context, close } = await launchBrowser({
  args: [
    ...chromiumArgs,
    '--use-fake-device-for-media-stream',
    '--use-fake-ui-for-media-stream',
    '--autoplay-policy=no-user-gesture-required',
  ],
})
const page = await context.newPage()
const pageErrors = []
page.on('pageerror', (error) => pageErrors.push(error.message))

try {
  await page.goto(site.url)
  await page.waitForFunction(() => 'recorderHarness' in window)

  await check('Chromium records through MediaRecorder', async () => {
    assert.equal(await page.evaluate(() => window.recorderHarness.chooseRecorderKind()), 'media-recorder')
  })

  for (const kind of ['media-recorder', 'web-codecs']) {
    await check(`${kind}: 5 s with one pause join into one WebM/Opus file of 4 to 6 s`, async () => {
      const result = await page.evaluate(
        (chosen) =>
          window.recorderHarness.record([{ recordMs: 2500 }, { pauseMs: 1500 }, { recordMs: 2500 }], { kind: chosen }),
        kind,
      )
      assert.equal(result.failure, null)
      assert.match(result.mimeType, /^audio\/webm/)
      assert.ok(result.chunkSizes.length >= 4, `chunks about once a second (got ${result.chunkSizes.length})`)
      const decoded = await decodeWebmOpus(Buffer.from(result.base64, 'base64'))
      assert.equal(decoded.docType, 'webm')
      assert.ok(decoded.seconds >= 4 && decoded.seconds <= 6, `decoded ${decoded.seconds} s`)
    })
  }

  await check('the page reported no errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await close()
  await site.close()
  await rm(pageDir, { recursive: true, force: true })
}
finish()
