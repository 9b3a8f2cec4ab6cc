// Records the host's screen source for a while with the system's audio and reports what it
// cost: CPU of the host and its web process (per cent of one core), their largest memory,
// frames encoded per second and frames dropped. The baseline is the same host idle on the
// same page for as long, measured first in this run.
import { readFileSync, readdirSync } from 'node:fs'
import os from 'node:os'
import {
  createHostSandbox,
  evalInWindow,
  readProbes,
  startHost,
  startPulseAudio,
  waitUntil,
} from '../../apps/desktop/web/e2e/lib/desktop-host.mjs'
import { buildRecorderHarness, changingPageScript } from '../../apps/desktop/web/e2e/lib/recorder-harness.mjs'

const [build, secondsText] = process.argv.slice(2)
const seconds = Number(secondsText ?? 30)
const ticksPerSecond = 100

// The host and every process below it (the web process, the network process).
function family(rootPid) {
  const parents = new Map()
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8')
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
      parents.set(Number(entry), Number(fields[1]))
    } catch {
      // gone meanwhile
    }
  }
  const members = new Set([rootPid])
  for (let grew = true; grew;) {
    grew = false
    for (const [pid, parent] of parents) if (members.has(parent) && !members.has(pid)) members.add(pid) && (grew = true)
  }
  return [...members]
}

function cpuTicks(pids) {
  let total = 0
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8')
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
      total += Number(fields[11]) + Number(fields[12])
    } catch {
      // gone meanwhile
    }
  }
  return total
}

function rssMiB(pids) {
  let total = 0
  for (const pid of pids) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8')
      total += Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0) / 1024
    } catch {
      // gone meanwhile
    }
  }
  return total
}

/** CPU (% of one core) and the largest memory over `run`, sampled every 250 ms. */
async function measure(pid, run) {
  const pids = family(pid)
  const startTicks = cpuTicks(pids)
  const started = performance.now()
  let peak = rssMiB(pids)
  const sampler = setInterval(() => (peak = Math.max(peak, rssMiB(family(pid)))), 250)
  const result = await run()
  clearInterval(sampler)
  const wallS = (performance.now() - started) / 1000
  const cpu = ((cpuTicks(family(pid)) - startTicks) / ticksPerSecond / wallS) * 100
  return { result, cpu, peak, wallS }
}

/** The machine's load averages over 1, 5 and 15 minutes, and its processors. */
const loadAverage = () =>
  `${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')} on ${os.availableParallelism()} processors`

const loadBefore = loadAverage()
const harness = await buildRecorderHarness()
const sandbox = await createHostSandbox()
const pulse = await startPulseAudio(sandbox, { sineHz: 440, speakerSineHz: 660 })
const host = startHost(build, sandbox)
try {
  await waitUntil('the main page to load', () =>
    readProbes(sandbox).some((probe) => probe.probe === 'page-loaded' && probe.label === 'main'),
  )
  await evalInWindow(sandbox, `${harness}\nreturn true`)
  // A screen that changes in every frame: a still one is sent only once a second.
  await evalInWindow(sandbox, changingPageScript)
  const idle = await measure(host.child.pid, () => new Promise((resolve) => setTimeout(resolve, seconds * 1000)))
  const recording = await measure(host.child.pid, () =>
    evalInWindow(
      sandbox,
      `const paintsBefore = window.changingPagePaints
      const result = await window.recorderHarness.recordScreen({ recordMs: ${seconds * 1000}, microphone: false })
      return { ...result, paints: window.changingPagePaints - paintsBefore }`,
      'main',
      (seconds + 60) * 1000,
    ),
  )
  const { result } = recording
  if (result.failure) throw new Error(`the recording failed: ${result.failure}`)
  const encoded = result.video?.encoded ?? 0
  console.log(
    `screen recording: ${result.size.width}×${result.size.height} at 30 fps for ${seconds} s, system audio ${result.systemAudio ? 'on' : 'off'}`,
  )
  const fps = encoded / (result.recordedMs / 1000)
  console.log(
    `  frames encoded per second: ${fps.toFixed(1)} (${encoded} frames), ratio to the 30 asked ${(fps / 30).toFixed(2)}`,
  )
  console.log(`  the recorded page changed ${(result.paints / (result.wallMs / 1000)).toFixed(1)} times a second`)
  console.log(
    `  frames dropped: ${result.video?.dropped ?? 0} by the encoder, ${result.missedFrames} captured but never fetched`,
  )
  console.log(
    `  CPU: ${recording.cpu.toFixed(0)} % of one core recording, ${idle.cpu.toFixed(0)} % idle (ratio ${(recording.cpu / Math.max(1, idle.cpu)).toFixed(1)})`,
  )
  console.log(
    `  memory (largest, all host processes): ${recording.peak.toFixed(0)} MiB recording, ${idle.peak.toFixed(0)} MiB idle (ratio ${(recording.peak / idle.peak).toFixed(2)})`,
  )
  console.log(
    `  file: ${((result.base64.length * 0.75) / 1024 / 1024).toFixed(1)} MiB in ${result.chunkSizes.length} chunks`,
  )
  console.log(`  load ${loadBefore} at the start, ${loadAverage()} at the end`)
} finally {
  await host.stop()
  await pulse.stop()
  await sandbox.remove()
}
