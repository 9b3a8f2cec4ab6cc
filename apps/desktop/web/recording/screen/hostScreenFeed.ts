import { z } from 'zod'
import { invoke } from '../../core/host'
import { createLogger } from '../../core/logger'
import type { VideoFrameFeed } from '../recorder'
import workerSource from './screenFrames.worker.js?raw'

const log = createLogger('HostScreenFeed')

/** The host's answer: the source's size and where its frames stream from (a loopback WebSocket of its own). */
const ScreenSourceStream = z.object({
  width: z.number().int().positive(),
  height: z.number().int().positive(),
  url: z.string().startsWith('ws://127.0.0.1:'),
})

export interface HostScreenFeed extends VideoFrameFeed {
  /** Frames the host captured that never reached the recorder (fetched too late). */
  missedFrames(): number
  /** Called once when the picked window is gone; the host has stopped capturing it. */
  onEnded(listener: () => void): void
  /** Draws a recorded picture into `canvas` a few times a second; null stops. */
  showPreview(canvas: HTMLCanvasElement | null): void
}

/** The preview is for the eye: a few pictures a second keep the encoder's share of the page. */
const previewIntervalMs = 200

function drawPreview(canvas: HTMLCanvasElement, frame: VideoFrame): void {
  const width = Math.min(frame.displayWidth, 960)
  const height = Math.round((frame.displayHeight * width) / frame.displayWidth)
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width
    canvas.height = height
  }
  canvas.getContext('2d')?.drawImage(frame, 0, 0, width, height)
}

type WorkerMessage =
  { type: 'frame'; frame: VideoFrame; missed: number } | { type: 'ended' } | { type: 'failed'; message: string }

/**
 * The host's own screen source as a feed of VideoFrames: WebKitGTK cannot capture the
 * screen itself, so the host grabs the picked source on a thread of its own and streams
 * what changed, already in the encoder's I420, to a worker of the page, which keeps the
 * picture. The page's thread only stamps each frame with the recording's time.
 */
export async function startHostScreenFeed(sourceId: string, frameRate = 30): Promise<HostScreenFeed> {
  const size = ScreenSourceStream.parse(await invoke('start_screen_source', { sourceId, frameRate }))
  const workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }))
  let worker: Worker
  try {
    worker = new Worker(workerUrl)
  } finally {
    URL.revokeObjectURL(workerUrl)
  }
  let missed = 0
  let ended = false
  let deliver: ((frame: VideoFrame) => void) | null = null
  let preview: HTMLCanvasElement | null = null
  let previewedAt = -Infinity
  let previewFailed = false
  const endListeners: (() => void)[] = []
  const end = () => {
    if (ended) return
    ended = true
    for (const listener of endListeners) listener()
  }
  worker.onmessage = (event: MessageEvent<WorkerMessage>) => {
    const message = event.data
    if (message.type === 'ended') return end()
    if (message.type === 'failed') return log.warn('The screen frames cannot be read:', message.message)
    if (!deliver) return message.frame.close()
    missed += message.missed
    deliver(message.frame)
  }
  // Connected now, so the picture is there the moment the recording starts.
  worker.postMessage({ type: 'open', url: size.url, width: size.width, height: size.height })

  return {
    width: size.width,
    height: size.height,
    frameRate,
    start(onFrame, timestampUs) {
      deliver = (frame) => {
        // The host grabs the area it measured at the start, so every frame has the encoder's size.
        try {
          onFrame(new VideoFrame(frame, { timestamp: timestampUs() }))
          const now = performance.now()
          if (preview && !previewFailed && now - previewedAt >= previewIntervalMs) {
            previewedAt = now
            try {
              drawPreview(preview, frame)
            } catch (error) {
              previewFailed = true
              log.warn('The screen preview cannot be drawn:', error)
            }
          }
        } finally {
          frame.close()
          worker.postMessage({ type: 'taken' })
        }
      }
      worker.postMessage({ type: 'start' })
    },
    stop() {
      deliver = null
      worker.postMessage({ type: 'stop' })
      worker.terminate()
      void invoke('stop_screen_source').catch(() => {})
    },
    missedFrames: () => missed,
    onEnded: (listener) => void endListeners.push(listener),
    showPreview(canvas) {
      preview = canvas
      previewedAt = -Infinity
    },
  }
}
