import { isMediaMime } from '../../api/uploadTypes'

export interface DurationProbe {
  /** Seconds, or null when the file has none or the platform cannot read it. */
  seconds: Promise<number | null>
  cancel: () => void
}

const usable = (value: number) => Number.isFinite(value) && value > 0

/**
 * Reads a media file's length from its metadata; when the header holds none (a WebM
 * streamed by a recorder), seeking to the end makes the platform work it out.
 */
export function probeMediaDuration(file: File): DurationProbe {
  if (!isMediaMime(file.type)) return { seconds: Promise.resolve(null), cancel: () => {} }
  const element = document.createElement(file.type.startsWith('video/') ? 'video' : 'audio')
  const url = URL.createObjectURL(file)
  let settle: (seconds: number | null) => void = () => {}
  const seconds = new Promise<number | null>((resolve) => (settle = resolve))
  let done = false
  const finish = (value: number | null) => {
    if (done) return
    done = true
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
