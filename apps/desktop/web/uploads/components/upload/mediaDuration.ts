import { isMediaMime } from '../../api/uploadTypes'

export interface DurationProbe {
  /**
   * Seconds, or null when the file has none or the platform cannot read it; rejects with
   * `MediaUnreadableError` when the file gives no length within the time allowed.
   */
  seconds: Promise<number | null>
  cancel: () => void
}

/** How long a file may take to give its length before it counts as unreadable. */
export const durationProbeTimeoutMs = 20_000

export class MediaUnreadableError extends Error {
  constructor() {
    super('The media file gave no length in time')
    this.name = 'MediaUnreadableError'
  }
}

const usable = (value: number) => Number.isFinite(value) && value > 0

/**
 * Reads a media file's length from its metadata; when the header holds none (a WebM
 * streamed by a recorder), seeking to the end makes the platform work it out.
 */
export function probeMediaDuration(file: File, timeoutMs = durationProbeTimeoutMs): DurationProbe {
  if (!isMediaMime(file.type)) return { seconds: Promise.resolve(null), cancel: () => {} }
  const element = document.createElement(file.type.startsWith('video/') ? 'video' : 'audio')
  const url = URL.createObjectURL(file)
  let settle: (seconds: number | null | MediaUnreadableError) => void = () => {}
  const seconds = new Promise<number | null>(
    (resolve, reject) => (settle = (value) => (value instanceof Error ? reject(value) : resolve(value))),
  )
  let done = false
  // A file that never reports its metadata would leave the upload waiting for ever.
  const timer = setTimeout(() => finish(new MediaUnreadableError()), timeoutMs)
  const finish = (value: number | null | MediaUnreadableError) => {
    if (done) return
    done = true
    clearTimeout(timer)
    element.onloadedmetadata = element.ontimeupdate = element.onerror = null
    element.removeAttribute('src')
    URL.revokeObjectURL(url)
    settle(value)
  }
  element.preload = 'metadata'
  element.onloadedmetadata = () => {
    if (usable(element.duration)) finish(element.duration)
    else element.currentTime = Number.MAX_SAFE_INTEGER
  }
  element.ontimeupdate = () => {
    if (usable(element.duration)) finish(element.duration)
  }
  element.onerror = () => finish(null)
  element.src = url
  return { seconds, cancel: () => finish(null) }
}
