// Test-only: the recorders of the recording screens, reachable from a test's script in a
// page of the desktop host or of Chromium. Built as one classic script by
// e2e/lib/recorder-harness.mjs; never part of the shipped front end.
import { startChunkRecorder, startMediaRecorder, type ChunkRecorder, type RecorderKind } from '../../recording/recorder'
import { chooseRecorderKind, primeMediaCodecs, startWebCodecsRecorder } from '../../recording/recorder'
import { invoke } from '../../core/host'
import { pcmBatchesPerSecond, startPcmCapture } from '../../recording/recorder/pcmCapture'
import { opusEncoderConfig } from '../../recording/recorder/primeMediaCodecs'
import { buildAudioMix, createMixContext } from '../../recording/screen/audioMix'
import { startHostScreenFeed } from '../../recording/screen/hostScreenFeed'
import { createSystemAudioBridge } from '../../recording/screen/systemAudioBridge'

type Step = { recordMs: number } | { pauseMs: number }

interface Running {
  recorder: ChunkRecorder
  stream: MediaStream
  chunks: Blob[]
}

let running: Running | null = null
let partRunning: (() => Promise<void>) | null = null

const until = async (condition: () => boolean) => {
  while (!condition()) await new Promise((resolve) => setTimeout(resolve, 20))
}

async function openMicrophone(sampleRate?: number) {
  return navigator.mediaDevices.getUserMedia({
    audio: {
      noiseSuppression: true,
      echoCancellation: true,
      autoGainControl: true,
      ...(sampleRate ? { sampleRate } : {}),
    },
  })
}

/**
 * Starts recording the default microphone: our choice of recorder, or MediaRecorder with a given
 * type. WebKit's MediaRecorder records nothing from a track that states no sample rate, so a
 * comparison with it asks the microphone for one.
 */
async function begin(choice: { kind?: RecorderKind; mediaRecorderType?: string; sampleRate?: number } = {}) {
  if (running) throw new Error('a recording is running')
  const stream = await openMicrophone(choice.sampleRate)
  const chunks: Blob[] = []
  const options = { stream, onChunk: (chunk: Blob) => void chunks.push(chunk) }
  const recorder = choice.mediaRecorderType
    ? startMediaRecorder(options, choice.mediaRecorderType)
    : await startChunkRecorder(options, choice.kind)
  running = { recorder, stream, chunks }
  return recorder.mimeType
}

function recordedMs() {
  return running?.recorder.recordedMs() ?? 0
}

/** Why the running recorder stopped on its own, if it did. */
function failure() {
  return running?.recorder.failure?.message ?? null
}

async function end() {
  const current = running
  if (!current) throw new Error('nothing is recording')
  running = null
  await current.recorder.stop()
  current.stream.getTracks().forEach((track) => track.stop())
  const joined = new Blob(current.chunks, { type: current.recorder.mimeType })
  return {
    mimeType: current.recorder.mimeType,
    failure: current.recorder.failure?.message ?? null,
    chunkSizes: current.chunks.map((chunk) => chunk.size),
    recordedMs: current.recorder.recordedMs(),
    base64: await blobToBase64(joined),
  }
}

/**
 * One part of our recorder running on its own, for a bench to tell what each costs: the
 * capture (the microphone through its audio context and worklet, the samples dropped), or
 * the Opus encoder fed a sine in real time, in the capture's batches.
 */
async function beginPart(part: 'capture' | 'encoder') {
  if (partRunning) throw new Error('a part is running')
  const rate = opusEncoderConfig.sampleRate
  if (part === 'capture') {
    const stream = await openMicrophone(rate)
    const capture = await startPcmCapture(stream, rate, () => {})
    partRunning = async () => {
      await capture.stop()
      stream.getTracks().forEach((track) => track.stop())
    }
    return
  }
  const batchFrames = Math.round(rate / pcmBatchesPerSecond)
  const sine = Float32Array.from({ length: batchFrames }, (_, n) => 0.3 * Math.sin((2 * Math.PI * 440 * n) / rate))
  const encoder = new AudioEncoder({ output: () => {}, error: (error) => console.error(error) })
  encoder.configure(opusEncoderConfig)
  const started = performance.now()
  let frames = 0
  const timer = setInterval(
    () => {
      while (frames < ((performance.now() - started) * rate) / 1000) {
        const data = new AudioData({
          format: 'f32-planar',
          sampleRate: rate,
          numberOfFrames: batchFrames,
          numberOfChannels: 1,
          timestamp: Math.round((frames * 1_000_000) / rate),
          data: sine.slice(),
        })
        frames += batchFrames
        encoder.encode(data)
        data.close()
      }
    },
    (batchFrames * 1000) / rate,
  )
  partRunning = async () => {
    clearInterval(timer)
    await encoder.flush()
    encoder.close()
  }
}

async function endPart() {
  const stop = partRunning
  partRunning = null
  await stop?.()
}

/** Records by the recorder's own clock: each step runs until that much recorded or paused time has passed. */
async function record(steps: Step[], choice: { kind?: RecorderKind } = {}) {
  await begin(choice)
  const recorder = running!.recorder
  let target = 0
  for (const step of steps) {
    if ('recordMs' in step) {
      recorder.resume()
      target += step.recordMs
      await until(() => recorder.recordedMs() >= target)
    } else {
      recorder.pause()
      const since = performance.now()
      await until(() => performance.now() - since >= step.pauseMs)
    }
  }
  return end()
}

/** The video encoder after the audio side has been asked first, as every recorder of ours does. */
async function primeThenEncodeVideo(frames: number) {
  const primed = await primeMediaCodecs()
  const canvas = new OffscreenCanvas(640, 400)
  const paint = canvas.getContext('2d')!
  let encoded = 0
  const encoder = new VideoEncoder({ output: () => void (encoded += 1), error: (error) => console.error(error) })
  encoder.configure({ codec: 'vp8', width: 640, height: 400, bitrate: 1_000_000, framerate: 30 })
  for (let n = 0; n < frames; n += 1) {
    paint.fillStyle = `hsl(${(n * 12) % 360} 70% 50%)`
    paint.fillRect(0, 0, 640, 400)
    const frame = new VideoFrame(canvas, { timestamp: Math.round((n * 1_000_000) / 30) })
    encoder.encode(frame, { keyFrame: n === 0 })
    frame.close()
  }
  await encoder.flush()
  encoder.close()
  return { primed, encoded }
}

/**
 * A screen recording in the host as the screen view makes it: the host's screen source (the
 * first one listed unless named), the system's audio through the bridge and the microphone,
 * mixed, into our recorder. Records `recordMs` by its clock, then reports what it made.
 */
async function recordScreen(options: {
  recordMs: number
  sourceId?: string
  systemAudio?: boolean
  microphone?: boolean
}) {
  if (running) throw new Error('a recording is running')
  // Before the first await, as the view does in its click: WebKitGTK starts no audio context made later.
  const context = createMixContext()
  const sources = await invoke<{ id: string }[]>('list_capture_sources')
  const feed = await startHostScreenFeed(options.sourceId ?? sources[0]!.id, 30)
  const bridge = createSystemAudioBridge((message, error) => console.warn(message, error))
  const system = options.systemAudio === false ? null : await bridge.start(context)
  const microphone = options.microphone === false ? null : await openMicrophone()
  await primeMediaCodecs()
  const mix = buildAudioMix(context, { system: system?.analyserNode ?? null, microphone })
  const stream = new MediaStream([])
  const chunks: Blob[] = []
  const recorder = await startWebCodecsRecorder({
    stream,
    ...(mix ? { audioSource: mix.output } : {}),
    video: feed,
    onChunk: (chunk) => void chunks.push(chunk),
  })
  running = { recorder, stream, chunks }
  const started = performance.now()
  await until(() => recorder.recordedMs() >= options.recordMs)
  const result = await end()
  bridge.stop()
  await mix?.close()
  microphone?.getTracks().forEach((track) => track.stop())
  return {
    ...result,
    systemAudio: system !== null,
    size: { width: feed.width, height: feed.height },
    video: recorder.videoStats?.() ?? null,
    missedFrames: feed.missedFrames(),
    wallMs: performance.now() - started,
  }
}

function blobToBase64(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader()
    // After the header's own ";base64,": a video type's codecs list holds a comma too.
    reader.onload = () => {
      const url = String(reader.result)
      resolve(url.slice(url.indexOf(';base64,') + ';base64,'.length))
    }
    reader.onerror = () => reject(reader.error)
    reader.readAsDataURL(blob)
  })
}

Object.assign(window, {
  recorderHarness: {
    chooseRecorderKind,
    begin,
    recordedMs,
    failure,
    end,
    record,
    primeThenEncodeVideo,
    recordScreen,
    beginPart,
    endPart,
  },
})
