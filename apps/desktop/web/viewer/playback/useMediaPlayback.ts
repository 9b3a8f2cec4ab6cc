import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from 'react'
import { isDesktop } from '../../core/platform'
import { createTimeStore } from './playbackTimeStore'
import { usePlaybackKeys } from './usePlaybackKeys'

export interface MediaPlaybackController {
  isPlaying: boolean
  /** Asked to play, waiting for the media's data. */
  isBuffering: boolean
  subscribeTime: (listener: () => void) => () => void
  getCurrentTimeMs: () => number
  volume: number
  isMuted: boolean
  playbackRate: number
  mediaElement: HTMLMediaElement | null
  mediaDurationMs: number | null
  handlePlay: () => void
  handlePause: () => void
  handleSeek: (timeMs: number) => void
  handleSkipBack: () => void
  handleSkipForward: () => void
  handleVolumeChange: (volume: number) => void
  handlePlaybackRateChange: (rate: number) => void
  /** Flips the mute state without moving the volume (the M key). */
  handleToggleMute: () => void
}

export const timePublishIntervalMs = 150
const skipMs = 10_000

/** One audio or video element on the media URL, with the playback time as an external store. */
export function useMediaPlayback(mediaUrl: string | null, isVideo: boolean): MediaPlaybackController {
  const [store] = useState(createTimeStore)
  const [element, setElement] = useState<HTMLMediaElement | null>(null)
  const [isPlaying, setIsPlaying] = useState(false)
  const [isBuffering, setIsBuffering] = useState(false)
  const [volume, setVolume] = useState(1)
  const [isMuted, setIsMuted] = useState(false)
  const [playbackRate, setPlaybackRate] = useState(1)
  const [mediaDurationMs, setMediaDurationMs] = useState<number | null>(null)
  const settings = useRef({ volume, isMuted, playbackRate })
  settings.current = { volume, isMuted, playbackRate }

  useEffect(() => {
    setMediaDurationMs(null)
    setIsPlaying(false)
    setIsBuffering(false)
    if (!mediaUrl) {
      setElement(null)
      return
    }
    const media = document.createElement(isVideo ? 'video' : 'audio')
    media.preload = 'auto'
    media.volume = settings.current.volume
    media.muted = settings.current.isMuted
    media.playbackRate = settings.current.playbackRate
    media.defaultPlaybackRate = settings.current.playbackRate
    media.src = mediaUrl
    // A media element taken out of the document pauses; a video waits in a hidden place of its
    // own while no panel shows it, so closing the video panel leaves the sound playing.
    const parking = isVideo ? document.body.appendChild(document.createElement('div')) : null
    if (parking) {
      parking.hidden = true
      parking.dataset.mediaParking = ''
      parking.append(media)
    }
    const onPlay = () => setIsPlaying(true)
    const onPause = () => {
      setIsPlaying(false)
      setIsBuffering(false)
    }
    const onEnded = () => {
      setIsPlaying(false)
      setIsBuffering(false)
      store.set(0)
    }
    const onWaiting = () => setIsBuffering(!media.paused)
    const onPlaying = () => setIsBuffering(false)
    const onSeeked = () => store.set(media.currentTime * 1000)
    const onDuration = () => {
      if (Number.isFinite(media.duration)) setMediaDurationMs(media.duration * 1000)
    }
    const events: [string, () => void][] = [
      ['play', onPlay],
      ['pause', onPause],
      ['ended', onEnded],
      ['seeked', onSeeked],
      ['loadedmetadata', onDuration],
      ['durationchange', onDuration],
      ['waiting', onWaiting],
      ['playing', onPlaying],
      ['error', onPause],
    ]
    for (const [name, handler] of events) media.addEventListener(name, handler)
    setElement(media)
    return () => {
      for (const [name, handler] of events) media.removeEventListener(name, handler)
      media.pause()
      media.removeAttribute('src')
      media.load()
      media.remove()
      parking?.remove()
      setElement(null)
    }
  }, [mediaUrl, isVideo, store])

  useEffect(() => {
    if (!isPlaying || !element) return
    const timer = setInterval(() => store.set(element.currentTime * 1000), timePublishIntervalMs)
    return () => clearInterval(timer)
  }, [isPlaying, element, store])

  // A play that waits for its seek (below); a pause meanwhile calls it off.
  const pendingPlay = useRef<(() => void) | null>(null)
  const cancelPendingPlay = useCallback(() => {
    if (pendingPlay.current) element?.removeEventListener('seeked', pendingPlay.current)
    pendingPlay.current = null
  }, [element])
  const handlePlay = useCallback(() => {
    if (!element) return
    setIsPlaying(true)
    if (element.readyState < HTMLMediaElement.HAVE_FUTURE_DATA) setIsBuffering(true)
    const start = () => {
      pendingPlay.current = null
      element.play().catch(() => {
        setIsPlaying(false)
        setIsBuffering(false)
      })
    }
    // In the host's web view a paused element, once played, stands still about as long as it was
    // paused unless it is sought first; a seek to where it stands moves nothing.
    if (isDesktop && element.paused && !element.ended && element.readyState >= HTMLMediaElement.HAVE_METADATA) {
      cancelPendingPlay()
      pendingPlay.current = start
      element.addEventListener('seeked', start, { once: true })
      element.currentTime = element.currentTime
    } else start()
  }, [element, cancelPendingPlay])
  const handlePause = useCallback(() => {
    cancelPendingPlay()
    element?.pause()
    setIsPlaying(false)
  }, [element, cancelPendingPlay])
  const handleSeek = useCallback(
    (timeMs: number) => {
      if (element) element.currentTime = timeMs / 1000
      store.set(timeMs)
    },
    [element, store],
  )
  const handleSkipBack = useCallback(() => handleSeek(Math.max(0, store.get() - skipMs)), [handleSeek, store])
  const handleSkipForward = useCallback(() => {
    const end = element && Number.isFinite(element.duration) ? element.duration * 1000 : Number.POSITIVE_INFINITY
    handleSeek(Math.min(end, store.get() + skipMs))
  }, [element, handleSeek, store])
  const handleVolumeChange = useCallback(
    (level: number) => {
      setVolume(level)
      setIsMuted(level === 0)
      if (element) {
        element.volume = level
        element.muted = level === 0
      }
    },
    [element],
  )
  const handlePlaybackRateChange = useCallback(
    (rate: number) => {
      setPlaybackRate(rate)
      if (element) {
        element.playbackRate = rate
        element.defaultPlaybackRate = rate
      }
    },
    [element],
  )
  const handleToggleMute = useCallback(() => {
    const muted = !settings.current.isMuted
    setIsMuted(muted)
    if (element) element.muted = muted
  }, [element])

  const controller: MediaPlaybackController = {
    isPlaying,
    isBuffering,
    subscribeTime: store.subscribe,
    getCurrentTimeMs: store.get,
    volume,
    isMuted,
    playbackRate,
    mediaElement: element,
    mediaDurationMs,
    handlePlay,
    handlePause,
    handleSeek,
    handleSkipBack,
    handleSkipForward,
    handleVolumeChange,
    handlePlaybackRateChange,
    handleToggleMute,
  }
  usePlaybackKeys(controller)
  return controller
}

/** The controller's time in milliseconds; re-renders its caller on every change. */
export function usePlayerCurrentTime(
  controller: Pick<MediaPlaybackController, 'subscribeTime' | 'getCurrentTimeMs'>,
): number {
  return useSyncExternalStore(controller.subscribeTime, controller.getCurrentTimeMs, controller.getCurrentTimeMs)
}
