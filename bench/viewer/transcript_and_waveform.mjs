// A 3-hour session in the viewer, in Debian's Chromium: the transcript panel's first render
// of about 30,000 words and the cost of moving the highlighted word per time update (each
// against the bare HTML put on screen and a bare attribute move, measured in the same run),
// and the waveform's peaks of a 3-hour recording: time and the renderer's memory.
// usage: node bench/viewer/transcript_and_waveform.mjs
import { execFile } from 'node:child_process'
import { readdir, readFile, rm } from 'node:fs/promises'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { launchBrowser } from '../../apps/desktop/web/e2e/lib/browser.mjs'
import { buildTestPage } from '../../apps/desktop/web/e2e/lib/build-gallery.mjs'
import { serveDirectory } from '../../apps/desktop/web/e2e/lib/serve.mjs'

const hours = 3
const seconds = hours * 3600
const sampleRate = 8000
const updates = 2000

// About 2.8 words a second, in sentences of 8 to 20 words, two speakers taking turns.
function transcript() {
  const vocabulary =
    'the cell membrane protein energy model lecture student question answer theory data result method'.split(' ')
  const words = []
  let time = 0
  let sentence = 0
  let left = 12
  while (time < seconds - 1) {
    const length = 0.25 + ((words.length * 7919) % 13) / 100
    left -= 1
    const text = vocabulary[words.length % vocabulary.length] + (left === 0 ? '.' : '')
    words.push({
      text,
      start: +time.toFixed(3),
      end: +(time + length).toFixed(3),
      speaker_id: Math.floor(sentence / 6) % 2,
    })
    time += length + 0.08
    if (left === 0) {
      sentence += 1
      left = 8 + (sentence % 13)
      time += 0.3
    }
  }
  return words
}

/** The resident memory of the browser's processes, in MiB: the one started on the profile and its descendants. */
async function browserMemoryMiB(profileDir) {
  const processes = []
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue
    try {
      const status = await readFile(`/proc/${name}/status`, 'utf8')
      const cmdline = await readFile(`/proc/${name}/cmdline`, 'utf8')
      const field = (key) => Number(new RegExp(`^${key}:\\s+(\\d+)`, 'm').exec(status)?.[1] ?? 0)
      processes.push({
        pid: Number(name),
        ppid: field('PPid'),
        rssKiB: field('VmRSS'),
        root: cmdline.includes(profileDir),
        renderer: cmdline.includes('--type=renderer'),
      })
    } catch {
      // Gone meanwhile.
    }
  }
  const inBrowser = new Set(processes.filter((process) => process.root).map((process) => process.pid))
  for (let grown = true; grown;) {
    grown = false
    for (const process of processes)
      if (!inBrowser.has(process.pid) && inBrowser.has(process.ppid)) {
        inBrowser.add(process.pid)
        grown = true
      }
  }
  const mine = processes.filter((process) => inBrowser.has(process.pid))
  const sum = (list) => list.reduce((total, process) => total + process.rssKiB, 0) / 1024
  return { all: sum(mine), renderers: sum(mine.filter((process) => process.renderer)) }
}

const pageDir = await buildTestPage('viewer-bench-page')
const recording = join(pageDir, 'recording.wav')
// Pink noise stands in for speech: the peaks do not depend on what is said.
await promisify(execFile)('sox', [
  '-n',
  '-r',
  String(sampleRate),
  '-c',
  '1',
  '-b',
  '16',
  recording,
  'synth',
  String(seconds),
  'pinknoise',
  'vol',
  '0.5',
])
const site = await serveDirectory(pageDir)
const browser = await launchBrowser()
try {
  const page = await browser.context.newPage()
  await page.goto(`${site.url}/index.html`)
  await page.waitForFunction(() => document.title === 'ready')
  const words = transcript()
  console.log(
    `viewer: ${words.length} words over ${hours} hours (load average ${(await readFile('/proc/loadavg', 'utf8')).split(' ')[0]})`,
  )

  // The first run warms the page's code; the median of the next five is printed.
  await page.evaluate((list) => window.bench.firstRender(list), words)
  const renders = []
  for (let round = 0; round < 5; round += 1)
    renders.push(await page.evaluate((list) => window.bench.firstRender(list), words))
  const median = (field) => renders.map((run) => run[field]).sort((a, b) => a - b)[2]
  const render = { panelMs: median('panelMs'), buildMs: median('buildMs'), bareMs: median('bareMs') }
  console.log(
    `viewer: transcript first render ${render.panelMs.toFixed(1)} ms (target < 100; of it the HTML build ${render.buildMs.toFixed(1)} ms), the built HTML put into a bare element and laid out ${render.bareMs.toFixed(1)} ms, ratio ${(render.panelMs / render.bareMs).toFixed(2)}`,
  )

  const highlight = await page.evaluate(([list, count]) => window.bench.highlight(list, count), [words, updates])
  console.log(
    `viewer: highlight update ${(highlight.tickMs * 1000).toFixed(0)} µs per time update (target < 1000; the marking alone ${(highlight.markMs * 1000).toFixed(0)} µs), with the browser's style work ${(highlight.styledMs * 1000).toFixed(0)} µs against a bare attribute move with its style work ${(highlight.bareMs * 1000).toFixed(0)} µs, ratio ${(highlight.styledMs / highlight.bareMs).toFixed(2)}`,
  )

  // The profile folder names the browser's main process.
  const before = await browserMemoryMiB(browser.userDataDir)
  let peak = before
  let sampling = true
  const sampler = (async () => {
    while (sampling) {
      const now = await browserMemoryMiB(browser.userDataDir)
      if (now.all > peak.all) peak = now
      await new Promise((resolve) => setTimeout(resolve, 50))
    }
  })()
  const peaks = await page.evaluate((url) => window.bench.peaks(url), `${site.url}/recording.wav`)
  sampling = false
  await sampler
  console.log(
    `viewer: waveform peaks of ${(peaks.duration / 3600).toFixed(2)} h (${sampleRate} Hz WAV) in ${(peaks.ms / 1000).toFixed(2)} s; browser memory ${before.all.toFixed(0)} MiB before, ${peak.all.toFixed(0)} MiB at peak (+${(peak.all - before.all).toFixed(0)} MiB; renderers +${(peak.renderers - before.renderers).toFixed(0)} MiB)`,
  )
} finally {
  await browser.close()
  await site.close()
  await rm(pageDir, { recursive: true, force: true })
}
