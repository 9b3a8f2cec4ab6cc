// CPU time of the desktop host per second of recorded audio: our recorder (WebM/Opus; the host
// records and encodes the microphone, the page muxes) against WebKit's MediaRecorder (MP4) in
// the same host, with a PulseAudio sine as the microphone. Counts the host's UI process and every process under it (WebKit's web
// and network processes), from /proc/<pid>/stat, over a stretch of steady recording that
// leaves out opening the microphone and finishing the file. Prints both and their ratio, over
// two rounds in which each recorder goes first once, then what the page's own recorder (the
// fallback for a microphone the host cannot tell apart), its capture and its encoder cost.
// usage: node bench/recorder/recorder_cpu.mjs BUILD_DIR [SECONDS]
import { execFileSync } from 'node:child_process'
import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { hostBinary, insideXvfb } from '../../apps/desktop/web/e2e/lib/desktop-host.mjs'
import { startRecorderHost } from '../../apps/desktop/web/e2e/lib/recorder-harness.mjs'
import { findNativeBuildDir } from '../../apps/desktop/web/e2e/lib/talvane-server.mjs'
import { loadNote } from '../lib/figures.mjs'

const seconds = Number(process.argv[3] ?? 20)
const warmUpMs = 1000
// One page script waits at most this long, well inside the automation socket's time limit.
const waitSliceMs = 5000
// A page just loaded still compiles and lays out for a while.
const settleMs = 5000
// AAC at WebKit's bit rate is about 16 kB a second; a take far below it did not encode.
const minimumMp4BytesPerSecond = 4000
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim())

await insideXvfb(import.meta.url, bench)

/** utime + stime of every live process, in clock ticks, with its parent and name. */
function processTable() {
  const table = new Map()
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    let stat
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8')
    } catch {
      continue // gone meanwhile
    }
    // The name sits in parentheses and may hold blanks; the fields after it are plain.
    const close = stat.lastIndexOf(')')
    const name = stat.slice(stat.indexOf('(') + 1, close)
    const fields = stat.slice(close + 2).split(' ')
    table.set(Number(entry), { name, parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) })
  }
  return table
}

/** CPU ticks of `root` and its descendants, by process id. */
function treeTicks(root) {
  const table = processTable()
  const inTree = new Set([root])
  for (let grew = true; grew;) {
    grew = false
    for (const [pid, process] of table) {
      if (!inTree.has(pid) && inTree.has(process.parent)) {
        inTree.add(pid)
        grew = true
      }
    }
  }
  const ticks = new Map()
  for (const pid of inTree)
    if (table.has(pid)) ticks.set(pid, { name: table.get(pid).name, ticks: table.get(pid).ticks })
  return ticks
}

/** CPU ms spent by the tree between two readings, in total and by process name. */
function spentMs(before, after) {
  const byName = new Map()
  let total = 0
  for (const [pid, { name, ticks }] of after) {
    const ms = ((ticks - (before.get(pid)?.ticks ?? 0)) * 1000) / ticksPerSecond
    total += ms
    byName.set(name, (byName.get(name) ?? 0) + ms)
  }
  return { total, byName }
}

/** The processes' shares of `spent`, per second of `seconds`. */
function byProcess(spent, seconds) {
  return [...spent.byName]
    .filter(([, ms]) => ms > 0)
    .map(([name, ms]) => `${name} ${(ms / seconds).toFixed(1)}`)
    .join(', ')
}

async function bench() {
  const nativeBuild = findNativeBuildDir()
  if (!nativeBuild || !existsSync(hostBinary(nativeBuild))) {
    console.error('usage: node bench/recorder/recorder_cpu.mjs BUILD_DIR [SECONDS] (needs talvane-test-host)')
    process.exit(2)
  }
  const { host, inMain, stop } = await startRecorderHost(nativeBuild, { sineHz: 440 })
  try {
    const mp4Type = await inMain(
      'return ["audio/mp4;codecs=mp4a.40.2", "audio/mp4"].find((type) => MediaRecorder.isTypeSupported(type)) ?? null',
    )
    if (!mp4Type) throw new Error("the host's MediaRecorder records no MP4 audio")

    const untilRecorded = async (ms) => {
      for (let slice = 0; ; slice += 1) {
        const done = await inMain(`
          const until = performance.now() + ${waitSliceMs}
          while (window.recorderHarness.recordedMs() < ${ms}) {
            if (performance.now() > until) return false
            await new Promise((resolve) => setTimeout(resolve, 50))
          }
          return true`)
        if (done) return
        if (slice * waitSliceMs > ms + 30_000) throw new Error(`the recorder never reached ${ms} ms`)
      }
    }

    /** CPU ms per recorded second over `seconds` of steady recording with one recorder. */
    const measure = async (label, choice) => {
      const mimeType = await inMain(`return await window.recorderHarness.begin(${JSON.stringify(choice)})`)
      await untilRecorded(warmUpMs)
      const startedMs = await inMain('return window.recorderHarness.recordedMs()')
      const before = treeTicks(host.child.pid)
      await untilRecorded(warmUpMs + seconds * 1000)
      const after = treeTicks(host.child.pid)
      const endedMs = await inMain('return window.recorderHarness.recordedMs()')
      const result = await inMain(
        'const r = await window.recorderHarness.end(); return { failure: r.failure, bytes: r.chunkSizes.reduce((a, b) => a + b, 0) }',
      )
      if (result.failure) throw new Error(`${label}: ${result.failure}`)
      const spent = spentMs(before, after)
      const recordedSeconds = (endedMs - startedMs) / 1000
      const bytesPerSecond = result.bytes / (endedMs / 1000)
      console.log(
        `${label} (${mimeType}): ${(spent.total / recordedSeconds).toFixed(1)} CPU ms per recorded second ` +
          `over ${recordedSeconds.toFixed(1)} s, ${Math.round(bytesPerSecond)} bytes out per second ` +
          `[${byProcess(spent, recordedSeconds)}]`,
      )
      return { cpuMs: spent.total / recordedSeconds, bytesPerSecond }
    }

    // The host at rest for as long, as the floor both figures stand on, once the page has settled.
    await new Promise((resolve) => setTimeout(resolve, settleMs))
    const idleBefore = treeTicks(host.child.pid)
    const idleStarted = performance.now()
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000))
    const idle = spentMs(idleBefore, treeTicks(host.child.pid)).total / ((performance.now() - idleStarted) / 1000)
    console.log(`host at rest, no recorder: ${idle.toFixed(1)} CPU ms per second`)

    // Both record the same microphone stream, at a stated 48 kHz (which WebKit's MediaRecorder needs).
    const measureOurs = async () =>
      (await measure('our recorder (the host records)', { kind: 'host-microphone', sampleRate: 48000 })).cpuMs
    // On a busy machine WebKit's pipeline now and then links late or not at all and encodes
    // next to nothing, which would make it look cheap: such a take is made again.
    const measureTheirs = async () => {
      for (let take = 1; ; take += 1) {
        const measured = await measure("WebKit's MediaRecorder", { mediaRecorderType: mp4Type, sampleRate: 48000 })
        if (measured.bytesPerSecond >= minimumMp4BytesPerSecond) return measured.cpuMs
        if (take === 3) throw new Error("WebKit's MediaRecorder encoded next to nothing three times")
        console.log("  (next to nothing encoded: WebKit's MediaRecorder again)")
      }
    }
    // Two rounds, each recorder first in one of them, so that neither gains from going second
    // into a host the other has warmed (or loses to one it has left busy).
    const ours = []
    const theirs = []
    for (const oursFirst of [true, false]) {
      if (oursFirst) {
        ours.push(await measureOurs())
        theirs.push(await measureTheirs())
      } else {
        theirs.push(await measureTheirs())
        ours.push(await measureOurs())
      }
    }
    // The page's own recorder, and what its two halves cost on their own, against the same floor.
    await measure("the page's own recorder (WebCodecs)", { kind: 'web-codecs', sampleRate: 48000 })
    for (const [label, part] of [
      ["  of the page's, the capture alone (audio context and worklet)", 'capture'],
      ["  of the page's, WebKit's Opus encoder alone (fed a sine)", 'encoder'],
    ]) {
      await inMain(`await window.recorderHarness.beginPart(${JSON.stringify(part)}); return true`)
      await new Promise((resolve) => setTimeout(resolve, warmUpMs))
      const before = treeTicks(host.child.pid)
      const started = performance.now()
      await new Promise((resolve) => setTimeout(resolve, seconds * 1000))
      const spent = spentMs(before, treeTicks(host.child.pid))
      const wallSeconds = (performance.now() - started) / 1000
      await inMain('await window.recorderHarness.endPart(); return true')
      console.log(
        `${label}: ${(spent.total / wallSeconds).toFixed(1)} CPU ms per second [${byProcess(spent, wallSeconds)}]`,
      )
    }
    const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length
    const ratios = ours.map((value, round) => (value / theirs[round]).toFixed(2)).join(', ')
    console.log(
      `ratio ours/MediaRecorder: ${(mean(ours) / mean(theirs)).toFixed(2)} (rounds ${ratios}; ` +
        `less the host at rest: ${((mean(ours) - idle) / (mean(theirs) - idle)).toFixed(2)})`,
    )
    console.log(loadNote())
  } finally {
    await stop()
  }
}
