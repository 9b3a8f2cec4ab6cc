import { invoke } from '../../core/host'
import type { VideoFrameFeed } from '../recorder'

/** Where the host serves the newest frame of its screen source, on the app's own origin. */
export const screenFramePath = '/__screen-source/frame'
const headerBytes = 16
const frameEnded = 1

export interface HostScreenFeed extends VideoFrameFeed {
  /** Frames the host captured that never reached the recorder (fetched too late). */
  missedFrames(): number
  /** Called once when the picked window is gone; the host has stopped capturing it. */
  onEnded(listener: () => void): void
}

interface FrameHeader {
  width: number
  height: number
  sequence: number
  ended: boolean
}

export function readFrameHeader(bytes: ArrayBuffer): FrameHeader | null {
  if (bytes.byteLength < headerBytes) return null
  const words = new DataView(bytes, 0, headerBytes)
  return {
    width: words.getUint32(0, true),
    height: words.getUint32(4, true),
    sequence: words.getUint32(8, true),
    ended: (words.getUint32(12, true) & frameEnded) !== 0,
  }
}

/**
 * The host's own screen source as a feed of VideoFrames: WebKitGTK cannot capture the
 * screen itself, so the host grabs the picked source on a thread of its own and the page
 * fetches the newest frame at the frame rate, a JPEG after a small header. Fetching and
 * decoding run off the main thread (the loader, createImageBitmap); here only the bitmap
 * becomes a VideoFrame.
 */
export async function startHostScreenFeed(sourceId: string, frameRate = 30): Promise<HostScreenFeed> {
  const size = await invoke<{ width: number; height: number }>('start_screen_source', { sourceId, frameRate })
  const surface = new OffscreenCanvas(size.width, size.height)
  const canvas = surface.getContext('2d', { alpha: false })
  if (!canvas) throw new Error('This window cannot draw the screen frames')
  let timer: ReturnType<typeof setInterval> | null = null
  let lastSequence = 0
  let missed = 0
  let fetching = false
  let ended = false
  const endListeners: (() => void)[] = []
  const end = () => {
    if (ended) return
    ended = true
    if (timer) clearInterval(timer)
    timer = null
    for (const listener of endListeners) listener()
  }

  return {
    width: size.width,
    height: size.height,
    frameRate,
    start(onFrame, timestampUs) {
      timer = setInterval(() => {
        // One fetch at a time: a slow fetch skips a tick instead of queueing them.
        if (fetching || ended) return
        fetching = true
        void fetch(screenFramePath, { cache: 'no-store' })
          .then((answer) => answer.arrayBuffer())
          .then(async (bytes) => {
            if (timer === null) return
            const header = readFrameHeader(bytes)
            if (!header) return
            if (header.ended) return end()
            if (header.sequence === 0 || header.sequence === lastSequence) return
            if (lastSequence !== 0) missed += Math.max(0, header.sequence - lastSequence - 1)
            lastSequence = header.sequence
            const timestamp = timestampUs()
            const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes, headerBytes)], { type: 'image/jpeg' }))
            try {
              if (timer === null) return
              // The host grabs the area it measured at the start, so every frame has the encoder's size.
              // Drawn into a canvas first: a VideoFrame from a canvas is made many times faster here
              // than one from the bitmap itself (measured in WebKitGTK).
              canvas.drawImage(bitmap, 0, 0)
              onFrame(new VideoFrame(surface, { timestamp }))
            } finally {
              bitmap.close()
            }
          })
          // A frame that could not be fetched is skipped; the next tick asks again.
          .catch(() => {})
          .finally(() => (fetching = false))
      }, 1000 / frameRate)
    },
    stop() {
      if (timer) clearInterval(timer)
      timer = null
      void invoke('stop_screen_source').catch(() => {})
    },
    missedFrames: () => missed,
    onEnded: (listener) => void endListeners.push(listener),
  }
}
