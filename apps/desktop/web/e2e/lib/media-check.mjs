// What GStreamer makes of a recording: whether it decodes as WebM with Opus, how long the
// decoded audio is and the frequency it mostly holds; and the size and count of its video frames.
import { spawn } from 'node:child_process'
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'

const decodeRate = 48000

// A pipeline that stalls (a pad nothing feeds) is ended rather than left to hang the journey.
const decodeLimitMs = 60_000

const unboundedQueue = ['queue', 'max-size-buffers=0', 'max-size-bytes=0', 'max-size-time=0']

function run(program, args) {
  return new Promise((resolveRun) => {
    const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'pipe'] })
    let output = ''
    const limit = setTimeout(() => {
      output += `\n(stopped: still running after ${decodeLimitMs / 1000} s)`
      child.kill('SIGKILL')
    }, decodeLimitMs)
    child.stdout.on('data', (chunk) => (output += chunk))
    child.stderr.on('data', (chunk) => (output += chunk))
    child.once('exit', (code) => {
      clearTimeout(limit)
      resolveRun({ code, output })
    })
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

/** The video codec a Matroska file names near its start, where the tracks are (V_VP8, V_VP9, V_AV1, V_MPEG…), or null. */
export function videoCodecId(bytes) {
  return /V_(VP8|VP9|AV1|MPEG[A-Z0-9/]*)/.exec(bytes.subarray(0, 64 * 1024).toString('latin1'))?.[0] ?? null
}

/** Whether a Matroska file names an Opus audio track near its start. */
export function hasOpusTrack(bytes) {
  return bytes.subarray(0, 64 * 1024).includes(Buffer.from('A_OPUS', 'latin1'))
}

const clusterId = Buffer.from([0x1f, 0x43, 0xb6, 0x75])

// EBML ids: the containers walked into, and the elements that carry the recorded media.
const segmentId = 0x18538067
const clusterIdNumber = 0x1f43b675
const blockGroupId = 0xa0
const mediaIds = new Set([0xe7, 0xa3, 0xa1]) // cluster Timecode, SimpleBlock, Block

function readVint(bytes, at, keepMarker) {
  const first = bytes[at]
  let length = 1
  while (length <= 8 && !(first & (0x80 >> (length - 1)))) length += 1
  if (length > 8) throw new Error(`no EBML number at ${at}`)
  let value = keepMarker ? first : first & (0xff >> length)
  let unknown = (first & (0xff >> length)) === 0xff >> length
  for (let i = 1; i < length; i += 1) {
    value = value * 256 + bytes[at + i]
    if (bytes[at + i] !== 0xff) unknown = false
  }
  return { value, length, unknown }
}

/**
 * The recorded media of a WebM file, in order: each cluster's timecode and each block as
 * written. Writing the duration into the header (which may also give the segment and its
 * clusters a known size) changes none of them.
 */
export function webmMedia(bytes) {
  const media = []
  let at = 0
  while (at < bytes.length) {
    const id = readVint(bytes, at, true)
    const size = readVint(bytes, at + id.length, false)
    const body = at + id.length + size.length
    if (id.value === segmentId || id.value === clusterIdNumber || id.value === blockGroupId) {
      at = body
      continue
    }
    if (size.unknown) throw new Error(`an element 0x${id.value.toString(16)} of unknown size at ${at}`)
    if (mediaIds.has(id.value)) media.push(bytes.subarray(body, body + size.value))
    at = body + size.value
  }
  if (!media.some((element) => element.length > 8)) throw new Error('no media blocks in these bytes')
  return media
}

/** Whether two WebM files hold the same recorded media, block for block. */
export function sameWebmMedia(a, b) {
  const [left, right] = [webmMedia(a), webmMedia(b)]
  return left.length === right.length && left.every((element, index) => element.equals(right[index]))
}

/**
 * The Duration a WebM file's Segment Info gives, in its timecode units (milliseconds at the
 * recorders' scale), or null when the header has none.
 */
export function webmHeaderDuration(bytes) {
  const head = bytes.subarray(0, bytes.indexOf(clusterId) > 0 ? bytes.indexOf(clusterId) : 4096)
  const at = head.indexOf(Buffer.from([0x44, 0x89]))
  if (at < 0) return null
  const size = head[at + 2] & 0x7f
  if (size === 8) return head.readDoubleBE(at + 3)
  if (size === 4) return head.readFloatBE(at + 3)
  return null
}

/** Whether a Matroska file has a video track. */
export function hasVideoTrack(bytes) {
  return videoCodecId(bytes) !== null
}

// The decoder by name: Chromium marks a screen share's VP8/VP9 track as having alpha without
// writing any, and decodebin's alpha decoder then refuses the stream.
const videoDecoders = { V_VP8: 'vp8dec', V_VP9: 'vp9dec' }

/**
 * Demuxes the bytes as Matroska/WebM and decodes their Opus to mono PCM. Throws with
 * GStreamer's words when either fails; else { docType, seconds, dominantHz, onsetSeconds }:
 * onsetSeconds is where the first sound begins (null when it is silent throughout).
 */
export async function decodeWebmOpus(bytes) {
  const dir = await mkdtemp(join(tmpdir(), 'talvane-media-check-'))
  try {
    const input = join(dir, 'recording.webm')
    const raw = join(dir, 'decoded.raw')
    // Asking the demuxer for a pad that is not there hangs until the limit: say what is missing.
    if (!hasOpusTrack(bytes))
      throw new Error(
        `The recording has no Opus audio track (${hasVideoTrack(bytes) ? 'video only' : 'no video either'}, ${bytes.length} bytes)`,
      )
    await writeFile(input, bytes)
    const { code, output } = await run('gst-launch-1.0', [
      // The audio pad by name: a screen recording's video track comes first.
      '-q',
      'filesrc',
      `location=${input}`,
      '!',
      'matroskademux',
      'name=demux',
      'demux.audio_0',
      '!',
      // Unbounded: each sink holds its first buffer until both have one, so a queue that fills
      // before the other track's first block (a video that starts late) would stall the demuxer.
      ...unboundedQueue,
      '!',
      'opusdec',
      '!',
      'audioconvert',
      '!',
      'audioresample',
      '!',
      `audio/x-raw,format=S16LE,channels=1,rate=${decodeRate}`,
      '!',
      'filesink',
      `location=${raw}`,
      // A video track goes nowhere rather than stall the demuxer; asking for one that is not there hangs.
      ...(hasVideoTrack(bytes) ? ['demux.video_0', '!', ...unboundedQueue, '!', 'fakesink'] : []),
    ])
    if (code !== 0) throw new Error(`GStreamer could not decode the recording as WebM/Opus:\n${output}`)
    const pcm = await readFile(raw)
    const samples = new Int16Array(pcm.buffer, pcm.byteOffset, Math.floor(pcm.length / 2))
    return {
      docType: ebmlDocType(bytes),
      seconds: samples.length / decodeRate,
      dominantHz: dominantFrequencyHz(samples),
      onsetSeconds: soundOnsetSeconds(samples),
    }
  } finally {
    await rm(dir, { recursive: true, force: true })
  }
}

/**
 * Demuxes the bytes as Matroska/WebM and decodes their video track to grey frames. Throws
 * with GStreamer's words when it cannot; else { width, height, frames, meanLevel } (the
 * frames' mean brightness, 0 to 255).
 */
export async function decodeWebmVideo(bytes) {
  const dir = await mkdtemp(join(tmpdir(), 'talvane-media-check-'))
  try {
    const input = join(dir, 'recording.webm')
    const raw = join(dir, 'frames.raw')
    await writeFile(input, bytes)
    const { code, output } = await run('gst-launch-1.0', [
      '-v',
      'filesrc',
      `location=${input}`,
      '!',
      'matroskademux',
      'name=demux',
      'demux.video_0',
      '!',
      'queue',
      '!',
      videoDecoders[videoCodecId(bytes)] ?? 'decodebin',
      '!',
      'videoconvert',
      '!',
      'video/x-raw,format=GRAY8',
      '!',
      'filesink',
      `location=${raw}`,
    ])
    if (code !== 0) throw new Error(`GStreamer could not decode the recording's video:\n${output}`)
    const caps =
      output
        .split('\n')
        .filter((line) => line.includes('video/x-raw') && line.includes('GRAY8'))
        .at(-1) ?? ''
    const width = Number(/width=\(int\)(\d+)/.exec(caps)?.[1] ?? 0)
    const height = Number(/height=\(int\)(\d+)/.exec(caps)?.[1] ?? 0)
    if (!width || !height) throw new Error(`GStreamer named no size for the video:\n${output}`)
    const pixels = await readFile(raw)
    // GRAY8 rows are padded to four bytes.
    const frameBytes = Math.ceil(width / 4) * 4 * height
    let sum = 0
    for (let i = 0; i < pixels.length; i += 97) sum += pixels[i]
    return {
      width,
      height,
      frames: Math.floor(pixels.length / frameBytes),
      meanLevel: sum / Math.max(1, Math.ceil(pixels.length / 97)),
    }
  } finally {
    await rm(dir, { recursive: true, force: true })
  }
}

/** The colours ([r, g, b]) at the given points ([x, y]) of the recording's last video frame. */
export async function lastVideoFrameColours(bytes, points) {
  const dir = await mkdtemp(join(tmpdir(), 'talvane-media-check-'))
  try {
    const input = join(dir, 'recording.webm')
    const raw = join(dir, 'frames.raw')
    await writeFile(input, bytes)
    const { code, output } = await run('gst-launch-1.0', [
      '-v',
      'filesrc',
      `location=${input}`,
      '!',
      'matroskademux',
      '!',
      videoDecoders[videoCodecId(bytes)] ?? 'decodebin',
      '!',
      'videoconvert',
      '!',
      'video/x-raw,format=RGBx',
      '!',
      'filesink',
      `location=${raw}`,
    ])
    if (code !== 0) throw new Error(`GStreamer could not decode the recording's video:\n${output}`)
    const caps =
      output
        .split('\n')
        .filter((line) => line.includes('format=(string)RGBx'))
        .at(-1) ?? ''
    const width = Number(/width=\(int\)(\d+)/.exec(caps)?.[1] ?? 0)
    const height = Number(/height=\(int\)(\d+)/.exec(caps)?.[1] ?? 0)
    if (!width || !height) throw new Error(`GStreamer named no size for the video:\n${output}`)
    const pixels = await readFile(raw)
    const frameBytes = width * height * 4
    const last = pixels.subarray(pixels.length - frameBytes)
    return points.map(([x, y]) => [...last.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)])
  } finally {
    await rm(dir, { recursive: true, force: true })
  }
}

const soundThreshold = 600 // about 2 % of full scale: the codec's noise in a pause stays below it
const soundWindow = Math.round(decodeRate / 50)

/** The decoded samples in windows of 20 ms, each with whether it sounds. */
function soundWindows(samples) {
  const windows = []
  for (let start = 0; start < samples.length; start += soundWindow) {
    const window = samples.subarray(start, Math.min(samples.length, start + soundWindow))
    windows.push({
      start,
      window,
      sounds: window.reduce((peak, value) => Math.max(peak, Math.abs(value)), 0) >= soundThreshold,
    })
  }
  return windows
}

function soundOnsetSeconds(samples) {
  const first = soundWindows(samples).find((window) => window.sounds)
  return first ? first.start / decodeRate : null
}

// The strongest frequency of the sounding part, by Goertzel power over a coarse then a fine
// scan. Unlike counting crossings, the peak stays put when a loaded machine drops or zero-fills
// a few milliseconds of audio: a gap widens the peak but does not move it.
function dominantFrequencyHz(samples) {
  const sounding = soundWindows(samples)
    .filter((window) => window.sounds)
    .map((window) => window.window)
  if (sounding.length === 0) return 0
  const signal = new Float64Array(sounding.reduce((total, window) => total + window.length, 0))
  let at = 0
  for (const window of sounding) {
    signal.set(window, at)
    at += window.length
  }
  const power = (hz) => {
    const coefficient = 2 * Math.cos((2 * Math.PI * hz) / decodeRate)
    let previous = 0
    let beforePrevious = 0
    for (let i = 0; i < signal.length; i += 1) {
      const current = signal[i] + coefficient * previous - beforePrevious
      beforePrevious = previous
      previous = current
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious
  }
  const strongest = (from, to, step) => {
    let best = from
    let bestPower = -1
    for (let hz = from; hz <= to; hz += step) {
      const value = power(hz)
      if (value > bestPower) [best, bestPower] = [hz, value]
    }
    return best
  }
  const coarse = strongest(50, 4000, 10)
  return strongest(coarse - 10, coarse + 10, 0.5)
}
