import { useCallback, useEffect, useRef } from 'react'
import type { MediaPlaybackController } from '../playback/useMediaPlayback'

type Playback = Pick<MediaPlaybackController, 'handleSeek' | 'handlePlay' | 'mediaElement'>

/** Starting the session's media now, or once its media element changes (a voice being loaded). */
export function useDeferredPlayback(playback: Playback) {
  const pending = useRef<{ fromStart: boolean } | null>(null)
  const latest = useRef(playback)
  latest.current = playback

  const startPlayback = useCallback((fromStart: boolean) => {
    if (fromStart) latest.current.handleSeek(0)
    latest.current.handlePlay()
  }, [])
  const deferPlayback = useCallback((fromStart: boolean) => {
    pending.current = { fromStart }
  }, [])

  useEffect(() => {
    const waiting = pending.current
    if (!waiting || !playback.mediaElement) return
    pending.current = null
    startPlayback(waiting.fromStart)
  }, [playback.mediaElement, startPlayback])

  return { startPlayback, deferPlayback }
}
