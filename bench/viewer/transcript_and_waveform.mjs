// A 3-hour session in the viewer, in Debian's Chromium and in the desktop host's web view:
// the transcript panel's first render of 30,000 words (against the bare HTML put on screen in
// the same run) and the cost of moving the highlighted word per time update (against a bare
// attribute move), and the waveform of a 3-hour 48 kHz Opus WebM drawn from the peaks the
// local server read from it, as the session page draws it: the time until drawn and the
// page's memory for it. Each figure is printed with its target and the machine's load.
// usage: node bench/viewer/transcript_and_waveform.mjs BUILD_DIR (inside scripts/with-xvfb)
import { execFile } from 'node:child_process'
import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises'
import os from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { callWithToken } from '../../apps/desktop/web/e2e/lib/accounts.mjs'
import { launchBrowser } from '../../apps/desktop/web/e2e/lib/browser.mjs'
import { buildTestPage } from '../../apps/desktop/web/e2e/lib/build-gallery.mjs'
import {
  createHostSandbox,
  evalInWindow,
  hostBinary,
  startHost,
  waitForMainPage,
  waitUntil,
} from '../../apps/desktop/web/e2e/lib/desktop-host.mjs'
import { serveDirectory } from '../../apps/desktop/web/e2e/lib/serve.mjs'
import { uploadToSession } from '../../apps/desktop/web/e2e/lib/session-upload.mjs'
import { findNativeBuildDir, startServer } from '../../apps/desktop/web/e2e/lib/talvane-server.mjs'
import { loadNote, median } from '../lib/figures.mjs'

const run = promisify(execFile)
const hours = 3
const seconds = hours * 3600
const wordCount = 30_000
const updates = 2000
const renderRounds = 5
const waveformRounds = 3
const targets = { firstRenderMs: 100, highlightUs: 1000, waveformMs: 1000, waveformMiB: 50 }

/** Every process with its parent, resident memory (KiB), name and command line. */
function processTable() {
  const table = []
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      const status = readFileSync(`/proc/${entry}/status`, 'utf8')
      const field = (key) => new RegExp(`^${key}:\\s+(\\S+)`, 'm').exec(status)?.[1] ?? ''
      table.push({
        pid: Number(entry),
        parent: Number(field('PPid')),
        rssKiB: Number(field('VmRSS') || 0),
        name: field('Name'),
        cmdline: readFileSync(`/proc/${entry}/cmdline`, 'utf8'),
      })
    } catch {
      // Gone meanwhile.
    }
  }
  return table
}

/** The processes under (and including) those `isRoot` picks. */
function family(table, isRoot) {
  const members = new Set(table.filter(isRoot).map((entry) => entry.pid))
  for (let grew = true; grew;) {
    grew = false
    for (const entry of table)
      if (!members.has(entry.pid) && members.has(entry.parent)) {
        members.add(entry.pid)
        grew = true
      }
  }
  return table.filter((entry) => members.has(entry.pid))
}

const mib = (entries) => entries.reduce((total, entry) => total + entry.rssKiB, 0) / 1024

/** Samples the page's process memory every 50 ms while `work` runs: the largest, less the one before. */
async function pageMemoryDuring(pageMiB, work) {
  const before = pageMiB()
  let peak = before
  let sampling = true
  const sampler = (async () => {
    while (sampling) {
      peak = Math.max(peak, pageMiB())
      await new Promise((resolve) => setTimeout(resolve, 50))
    }
  })()
  try {
    return { result: await work(), before, grownMiB: Math.max(0, peak - before) }
  } finally {
    sampling = false
    await sampler
  }
}

/** Three hours of Opus at 48 kHz in WebM, made by GStreamer: silence with a loud stretch every ten minutes. */
async function makeRecording(path) {
  const stretch = (wave, length) => [
    'audiotestsrc',
    `wave=${wave}`,
    'volume=0.5',
    'samplesperbuffer=48000',
    `num-buffers=${length}`,
    '!',
    'audio/x-raw,rate=48000,channels=1',
    '!',
    'c.',
  ]
  const parts = []
  for (let minute = 0; minute < hours * 60; minute += 10)
    parts.push(...stretch('pink-noise', 20), ...stretch('silence', 580))
  await run(
    'gst-launch-1.0',
    [
      '-q',
      'concat',
      'name=c',
      '!',
      'audioconvert',
      '!',
      'opusenc',
      '!',
      'webmmux',
      '!',
      'filesink',
      `location=${path}`,
      ...parts,
    ],
    { maxBuffer: 1 << 24 },
  )
}

/** The figures of one page: `call` runs window.bench[name](...args) in it, `pageMiB` reads its memory. */
async function measure(label, call, pageMiB, setup) {
  await call('signIn', setup.serverUrl, setup.tokens)
  await call('makeTranscript', seconds, wordCount)

  // The first run warms the page's code; the median of the next ones is printed.
  await call('firstRender')
  const renders = []
  for (let round = 0; round < renderRounds; round += 1) renders.push(await call('firstRender'))
  const field = (name) => median(renders.map((render) => render[name]))
  const first = field('firstMs')
  console.log(
    `${label}: transcript first render ${first.toFixed(1)} ms (target < ${targets.firstRenderMs}), all ${wordCount} words on screen ${field('wholeMs').toFixed(0)} ms (of it the HTML build ${field('buildMs').toFixed(1)} ms); the whole HTML put into a bare element and laid out ${field('bareMs').toFixed(1)} ms, ratio first render/bare ${(first / field('bareMs')).toFixed(2)}; ${loadNote()}`,
  )

  const highlight = await call('highlight', updates)
  console.log(
    `${label}: highlight update ${(highlight.tickMs * 1000).toFixed(0)} µs per time update (target < ${targets.highlightUs}; the marking alone ${(highlight.markMs * 1000).toFixed(0)} µs), with the browser's style work ${(highlight.styledMs * 1000).toFixed(0)} µs against a bare attribute move with its style work ${(highlight.bareMs * 1000).toFixed(0)} µs, ratio ${(highlight.styledMs / highlight.bareMs).toFixed(2)}; ${loadNote()}`,
  )

  const times = []
  const peaksTimes = []
  let grownMiB = 0
  let before = 0
  for (let round = 0; round < waveformRounds; round += 1) {
    const measured = await pageMemoryDuring(pageMiB, () =>
      call('waveform', setup.serverUrl, setup.uploadId, setup.durationMs),
    )
    if (measured.result.recordingFetched) throw new Error(`${label}: the page downloaded the recording`)
    if (!measured.result.peaksFetched) throw new Error(`${label}: the page never asked the server for the peaks`)
    times.push(measured.result.ms)
    peaksTimes.push(measured.result.peaksMs)
    if (round === 0) before = measured.before
    grownMiB = Math.max(grownMiB, measured.grownMiB)
  }
  const ms = median(times)
  console.log(
    `${label}: waveform of ${(setup.durationMs / 3600_000).toFixed(2)} h (48 kHz Opus WebM) drawn from the server's peaks in ${ms.toFixed(0)} ms (target < ${targets.waveformMs}; rounds ${times.map((time) => time.toFixed(0)).join(', ')}; the peaks in hand after ${median(peaksTimes).toFixed(0)} ms), the page's process +${grownMiB.toFixed(1)} MiB over ${before.toFixed(0)} MiB (target < ${targets.waveformMiB}), the recording not downloaded; ${loadNote()}`,
  )
}

async function bench() {
  const build = findNativeBuildDir()
  if (!build || !existsSync(hostBinary(build))) {
    console.error('usage: bench/viewer/run BUILD_DIR (needs talvane-server and talvane-test-host)')
    process.exit(2)
  }
  console.log(`viewer: ${wordCount} words over ${hours} hours; ${loadNote()} at the start`)
  const workDir = await mkdtemp(join(os.tmpdir(), 'talvane-viewer-bench-'))
  const pageDir = await buildTestPage('viewer-bench-page')
  const site = await serveDirectory(pageDir)
  const server = await startServer(build, { allowedOrigins: [site.url, 'app://localhost'] })
  const stops = [() => server.stop(), () => site.close(), () => rm(pageDir, { recursive: true, force: true })]
  stops.push(() => rm(workDir, { recursive: true, force: true }))
  try {
    const recording = join(workDir, 'three-hours.webm')
    let started = performance.now()
    await makeRecording(recording)
    const bytes = await readFile(recording)
    console.log(
      `viewer: recording of ${hours} h, 48 kHz Opus in WebM, ${((await stat(recording)).size / 1024 / 1024).toFixed(1)} MiB, made by GStreamer in ${((performance.now() - started) / 1000).toFixed(0)} s`,
    )

    const signUp = await server.api('POST', '/users', {
      firstName: 'Bench',
      lastName: 'Viewer',
      name: 'Bench Viewer',
      email: 'bench.viewer@example.com',
      password: 'Corr3ct-Horse',
      location: 'GB',
    })
    if (signUp.status !== 201) throw new Error(`sign-up answered ${signUp.status}: ${JSON.stringify(signUp.json)}`)
    const { accessToken, accessTokenExpiresAt, refreshToken, refreshTokenExpiresAt } = signUp.json.data.auth
    const tokens = { accessToken, accessTokenExpiresAt, refreshToken, refreshTokenExpiresAt }
    const session = await callWithToken(server, accessToken, 'POST', '/self/sessions', {
      title: 'A long lecture',
      localSessionId: crypto.randomUUID(),
    })
    if (session.status !== 201) throw new Error(`the session answered ${session.status}`)
    const sessionId = session.json.data.id
    started = performance.now()
    const uploadId = await uploadToSession(server, accessToken, {
      sessionId,
      type: 'qv-desktop-recording',
      name: 'three-hours.webm',
      mimeType: 'audio/webm',
      bytes,
      durationMs: seconds * 1000,
    })
    const uploadedAt = performance.now()
    // The server reads the peaks in the decode it makes for the transcription.
    const waveform = await waitUntil(
      "the server's peaks",
      async () => {
        const answer = await callWithToken(server, accessToken, 'GET', `/self/uploads/${uploadId}/waveform`)
        if (answer.status !== 200)
          throw new Error(`the waveform answered ${answer.status}: ${JSON.stringify(answer.json)}`)
        return answer.json.data
      },
      20 * 60_000,
    )
    console.log(
      `viewer: uploaded in ${((uploadedAt - started) / 1000).toFixed(0)} s; the server read its ${waveform.peaks.length} peaks (${(waveform.duration / 3600).toFixed(2)} h) ${((performance.now() - uploadedAt) / 1000).toFixed(0)} s after the upload; ${loadNote()}`,
    )
    // The page opens the session once the server has transcribed it, as a person does, so that
    // the server's recognition threads do not share the machine with what is measured.
    const transcribed = await waitUntil(
      'the transcription',
      async () => {
        const answer = await callWithToken(server, accessToken, 'GET', `/self/uploads/${uploadId}`)
        return answer.json?.data?.status === 'processing' ? null : answer.json?.data?.status
      },
      60 * 60_000,
    )
    console.log(
      `viewer: the server's transcription ended (${transcribed}) ${((performance.now() - uploadedAt) / 1000).toFixed(0)} s after the upload; ${loadNote()}`,
    )
    const setup = { serverUrl: server.url, tokens, uploadId, durationMs: Math.round(waveform.duration * 1000) }

    // Chromium: its renderers are the page's processes.
    const browser = await launchBrowser()
    try {
      const page = await browser.context.newPage()
      await page.goto(`${site.url}/index.html`)
      await page.waitForFunction(() => document.title === 'ready')
      const renderersMiB = () =>
        mib(
          family(processTable(), (entry) => entry.cmdline.includes(browser.userDataDir)).filter((entry) =>
            entry.cmdline.includes('--type=renderer'),
          ),
        )
      const call = (name, ...args) => page.evaluate(([n, a]) => window.bench[n](...a), [name, args])
      await measure('Chromium', call, renderersMiB, setup)
    } finally {
      await browser.close()
    }

    // The desktop host showing the bench page: its web process is the page's process.
    const sandbox = await createHostSandbox({ frontendDir: pageDir, serverUrl: server.url })
    const host = startHost(build, sandbox)
    try {
      await waitForMainPage(sandbox)
      const inMain = (body, timeoutMs) => evalInWindow(sandbox, body, 'main', timeoutMs)
      await waitUntil('the bench page', async () => (await inMain("return document.title === 'ready'")) === true)
      const webProcessMiB = () =>
        mib(
          family(processTable(), (entry) => entry.pid === host.child.pid).filter((entry) =>
            entry.name.startsWith('WebKitWebProces'),
          ),
        )
      const call = (name, ...args) =>
        inMain(`return await window.bench[${JSON.stringify(name)}](...${JSON.stringify(args)})`, 180_000)
      await measure('desktop web view', call, webProcessMiB, setup)
    } finally {
      await host.stop()
      await sandbox.remove()
    }
    console.log(`viewer: ${loadNote()} at the end`)
  } finally {
    for (const stop of stops) await stop()
  }
}

if (process.env.TALVANE_INSIDE_XVFB) await bench()
else {
  console.error('run it through bench/viewer/run, which gives it a display')
  process.exit(2)
}
