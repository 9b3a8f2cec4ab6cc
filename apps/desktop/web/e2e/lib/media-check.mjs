// What GStreamer makes of a recording: whether it decodes as WebM with Opus, how long the
// decoded audio is and the frequency it mostly holds.
import { spawn } from 'node:child_process'
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'

const decodeRate = 48000

function run(program, args) {
  return new Promise((resolveRun) => {
    const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'pipe'] })
    let output = ''
    child.stdout.on('data', (chunk) => (output += chunk))
    child.stderr.on('data', (chunk) => (output += chunk))
    child.once('exit', (code) => resolveRun({ code, output }))
  })
}

/** The DocType of an EBML file's header ("webm", "matroska"), or null when it is not EBML. */
export function ebmlDocType(bytes) {
  if (bytes.length < 4 || bytes.readUInt32BE(0) !== 0x1a45dfa3) return null
  const at = bytes.subarray(0, 64).indexOf(Buffer.from([0x42, 0x82]))
  if (at < 0) return null
  const length = bytes[at + 2] & 0x7f
  return bytes.subarray(at + 3, at + 3 + length).toString('latin1')
}

/**
 * Demuxes the bytes as Matroska/WebM and decodes their Opus to mono PCM. Throws with
 * GStreamer's words when either fails; else { docType, seconds, dominantHz }.
 */
export async function decodeWebmOpus(bytes) {
  const dir = await mkdtemp(join(tmpdir(), 'talvane-media-check-'))
  try {
    const input = join(dir, 'recording.webm')
    const raw = join(dir, 'decoded.raw')
    await writeFile(input, bytes)
    const { code, output } = await run('gst-launch-1.0', [
      '-q', 'filesrc', `location=${input}`, '!', 'matroskademux', '!', 'opusdec', '!', 'audioconvert', '!', 'audioresample', '!',
      `audio/x-raw,format=S16LE,channels=1,rate=${decodeRate}`, '!', 'filesink', `location=${raw}`,
    ])
    if (code !== 0) throw new Error(`GStreamer could not decode the recording as WebM/Opus:\n${output}`)
    const pcm = await readFile(raw)
    const samples = new Int16Array(pcm.buffer, pcm.byteOffset, Math.floor(pcm.length / 2))
    return { docType: ebmlDocType(bytes), seconds: samples.length / decodeRate, dominantHz: zeroCrossingHz(samples) }
  } finally {
    await rm(dir, { recursive: true, force: true })
  }
}

// Upward crossings per second of the sounding part: a crossing counts once the signal has gone
// from below -threshold to above +threshold, so the codec's low noise in a quiet stretch (a
// device still opening, a pause) neither adds crossings nor stretches the time they are divided by.
function zeroCrossingHz(samples) {
  const threshold = 300 // about 1 % of full scale
  const windowSize = Math.round(decodeRate / 50)
  let crossings = 0
  let soundingSamples = 0
  for (let start = 0; start < samples.length; start += windowSize) {
    const end = Math.min(samples.length, start + windowSize)
    let peak = 0
    for (let i = start; i < end; i += 1) peak = Math.max(peak, Math.abs(samples[i]))
    if (peak < threshold * 2) continue
    soundingSamples += end - start
    let below = samples[start] < -threshold
    for (let i = start; i < end; i += 1) {
      if (samples[i] < -threshold) below = true
      else if (below && samples[i] > threshold) {
        crossings += 1
        below = false
      }
    }
  }
  return soundingSamples === 0 ? 0 : crossings / (soundingSamples / decodeRate)
}
