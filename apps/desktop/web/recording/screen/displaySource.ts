import { mediaRecorderSupports } from '../recorder'
import type { HostScreenFeed } from './hostScreenFeed'

export const screenFrameRate = 30

/** What the user chose to share: a display stream (browser) or the host's own frames (desktop). */
export interface DisplaySource {
  /** What the preview shows and, in a browser, what the recorder takes its video from. */
  stream: MediaStream | null
  /** The host's frames, for our own recorder. */
  feed: HostScreenFeed | null
  /** Called once when sharing ends outside the app (the platform's control, the window gone). */
  onEnded(listener: () => void): () => void
  stop(): void
}

/** The browser's share picker, at 30 frames a second; null when the user cancels. */
export async function openBrowserDisplay(withAudio: boolean): Promise<DisplaySource> {
  const stream = await navigator.mediaDevices.getDisplayMedia({
    video: { frameRate: screenFrameRate },
    audio: withAudio,
  })
  const first = stream.getVideoTracks()[0]
  return {
    stream,
    feed: null,
    onEnded(listener) {
      first?.addEventListener('ended', listener)
      return () => first?.removeEventListener('ended', listener)
    },
    stop: () => stream.getTracks().forEach((track) => track.stop()),
  }
}

export function hostDisplay(feed: HostScreenFeed): DisplaySource {
  const listeners = new Set<() => void>()
  feed.onEnded(() => listeners.forEach((listener) => listener()))
  return {
    stream: null,
    feed,
    onEnded(listener) {
      listeners.add(listener)
      return () => void listeners.delete(listener)
    },
    stop: () => feed.stop(),
  }
}

/** The browser recorder's type: VP9 where it can, else VP8, else whatever WebM it makes. */
export function chooseScreenMimeType(supports: (type: string) => boolean = mediaRecorderSupports): string {
  for (const type of ['video/webm;codecs=vp9,opus', 'video/webm;codecs=vp8,opus']) if (supports(type)) return type
  return 'video/webm'
}
