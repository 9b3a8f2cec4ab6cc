import { invoke } from '../../core/host'
import { createLogger } from '../../core/logger'
import type { VideoFrameFeed } from '../recorder'
import workerSource from './screenFrames.worker.js?raw'

const log = createLogger('HostScreenFeed')

/** Where the host serves the newest frame of its screen source, on the app's own origin. */
export const screenFramePath = '/__screen-source/frame'

export interface HostScreenFeed extends VideoFrameFeed {
  /** Frames the host captured that never reached the recorder (fetched too late). */
  missedFrames(): number
  /** Called once when the picked window is gone; the host has stopped capturing it. */
  onEnded(listener: () => void): void
}

type WorkerMessage =
  { type: 'frame'; frame: VideoFrame; missed: number } | { type: 'ended' } | { type: 'failed'; message: string }

/**
 * The host's own screen source as a feed of VideoFrames: WebKitGTK cannot capture the
 * screen itself, so the host grabs the picked source on a thread of its own, and a worker
 * of the page fetches and decodes the newest frame at the frame rate. The page's thread
 * only stamps each frame with the recording's time.
 */
export async function startHostScreenFeed(sourceId: string, frameRate = 30): Promise<HostScreenFeed> {
  const size = await invoke<{ width: number; height: number }>('start_screen_source', { sourceId, frameRate })
  const workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }))
  let worker: Worker
  try {
    worker = new Worker(workerUrl)
  } finally {
    URL.revokeObjectURL(workerUrl)
  }
  let missed = 0
  let ended = false
  let running = false
  const endListeners: (() => void)[] = []
  const end = () => {
    if (ended) return
    ended = true
    for (const listener of endListeners) listener()
  }

  return {
    width: size.width,
    height: size.height,
    frameRate,
    start(onFrame, timestampUs) {
      running = true
      worker.onmessage = (event: MessageEvent<WorkerMessage>) => {
        const message = event.data
        if (message.type === 'ended') return end()
        if (message.type === 'failed') return log.warn('The screen frames cannot be read:', message.message)
        const { frame } = message
        if (!running) return frame.close()
        missed += message.missed
        // The host grabs the area it measured at the start, so every frame has the encoder's size.
        try {
          onFrame(new VideoFrame(frame, { timestamp: timestampUs() }))
        } finally {
          frame.close()
        }
      }
      worker.postMessage({
        type: 'start',
        url: new URL(screenFramePath, location.href).href,
        frameRate,
        width: size.width,
        height: size.height,
      })
    },
    stop() {
      running = false
      worker.postMessage({ type: 'stop' })
      worker.terminate()
      void invoke('stop_screen_source').catch(() => {})
    },
    missedFrames: () => missed,
    onEnded: (listener) => void endListeners.push(listener),
  }
}
