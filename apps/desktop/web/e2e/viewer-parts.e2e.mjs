// The viewer's transcript, playback bar, waveform and bookmarks in Debian's Chromium, on a
// test page over a clip spoken by flite (voice awb) and a transcript timed to it: the words
// show, a click on a word seeks the audio to it, K pauses, and a bookmark added at a word is
// drawn on the waveform at its time.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { rm, writeFile } from 'node:fs/promises'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { launchBrowser } from './lib/browser.mjs'
import { buildTestPage } from './lib/build-gallery.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { serveDirectory } from './lib/serve.mjs'

const run = promisify(execFile)
const { check, finish } = createChecks('viewer-parts')
const pageDir = await buildTestPage('viewer-page')
const sentence = 'The mitochondria make energy for the cell. Ribosomes build proteins from amino acids.'
await run('flite', ['-voice', 'awb', '-t', sentence, '-o', join(pageDir, 'clip.wav')])
const seconds = Number((await run('soxi', ['-D', join(pageDir, 'clip.wav')])).stdout)
const texts = sentence.split(' ')
const step = seconds / texts.length
// Seconds, as the local server's transcription writes them.
const words = texts.map((text, index) => ({
  text,
  start: +(index * step).toFixed(3),
  end: +((index + 0.9) * step).toFixed(3),
}))
await writeFile(join(pageDir, 'transcript.json'), JSON.stringify(words))
const site = await serveDirectory(pageDir)
const { context, close } = await launchBrowser()
const page = await context.newPage()
const errors = []
page.on('pageerror', (error) => errors.push(error.message))

const mediaTime = () => page.evaluate(() => window.viewerPage.media()?.currentTime ?? -1)
const playing = () => page.getAttribute('[data-testid="playback-toggle"]', 'data-playing')
const word = (index) => page.locator(`[data-testid="transcript-words"] span[id$="-${index}"]`)

try {
  await page.goto(`${site.url}/index.html?audio=/clip.wav&transcript=/transcript.json`)
  await page.waitForFunction(() => window.viewerPage?.media()?.readyState >= 1)

  await check('the transcript shows its words, one element each', async () => {
    await page.locator('[data-testid="transcript-words"]:not([hidden])').waitFor()
    const shown = await page.locator('[data-testid="transcript-words"] span[id]').allTextContents()
    assert.deepEqual(
      shown.map((text) => text.trim()),
      texts,
    )
  })

  await check('clicking a word seeks the audio to its start and marks it', async () => {
    await word(9).click()
    await waitUntil('the audio at the word', async () => Math.abs((await mediaTime()) - words[9].start) < 0.01)
    await waitUntil('the word marked active', async () => (await word(9).getAttribute('data-active-word')) === 'true')
    assert.equal(await word(8).getAttribute('data-spoken'), 'true')
    assert.equal(await word(10).getAttribute('data-spoken'), null)
  })

  await check('K pauses what plays', async () => {
    await page.getByTestId('playback-toggle').click()
    await waitUntil('playing', async () => (await playing()) === 'true')
    const from = await mediaTime()
    await waitUntil('the audio moving', async () => (await mediaTime()) > from)
    await page.keyboard.press('k')
    await waitUntil('paused', async () => (await playing()) === 'false')
    assert.equal(await page.evaluate(() => window.viewerPage.media().paused), true)
  })

  await check('a bookmark added at a word is drawn on the waveform at its time', async () => {
    await word(3).click()
    await waitUntil('the audio at word 3', async () => Math.abs((await mediaTime()) - words[3].start) < 0.01)
    await page.locator('[data-testid="waveform"][data-peaks-ready="true"]').waitFor()
    await page.getByTestId('playback-add-bookmark').click()
    const card = page.getByTestId('bookmark-card')
    await card.waitFor()
    assert.match(await card.getByTestId('bookmark-text').textContent(), /^The mitochondria make energy for the cell\.$/)
    const id = await card.getAttribute('data-bookmark-id')
    const region = page.locator(`[part~="region"][part~="${id}"]`)
    await region.waitFor({ state: 'attached' })
    const left = await region.evaluate((element) => parseFloat(element.style.left))
    const duration = await page.evaluate(() => window.viewerPage.media().duration)
    assert.ok(Math.abs(left - (words[3].start / duration) * 100) < 0.5, `the region starts at ${left}%`)
  })

  await check('the page raised no errors', async () => assert.deepEqual(errors, []))
} finally {
  await close()
  await site.close()
  await rm(pageDir, { recursive: true, force: true })
  finish()
}
