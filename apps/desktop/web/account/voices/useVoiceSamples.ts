import { useCallback, useEffect, useRef, useState } from 'react'

export interface VoiceSamples {
  /** The voice whose sample plays, or null. */
  playingId: string | null
  /** The voice whose sample is being fetched, or null. */
  loadingId: string | null
  /** Plays the voice's sample, or stops it when it is the one playing. */
  toggle: (voiceId: string) => Promise<void>
  stop: () => void
}

/**
 * One voice sample at a time. Every request and every stop moves a counter on, so a sample
 * that arrives late never plays over the one asked for after it.
 */
export function useVoiceSamples(onPreviewVoice?: (voiceId: string) => Promise<string>): VoiceSamples {
  const [playingId, setPlayingId] = useState<string | null>(null)
  const [loadingId, setLoadingId] = useState<string | null>(null)
  const request = useRef(0)
  const audio = useRef<HTMLAudioElement | null>(null)
  const playingRef = useRef<string | null>(null)

  const stop = useCallback(() => {
    request.current += 1
    audio.current?.pause()
    audio.current = null
    playingRef.current = null
    setPlayingId(null)
    setLoadingId(null)
  }, [])

  const toggle = useCallback(
    async (voiceId: string) => {
      if (playingRef.current === voiceId) {
        stop()
        return
      }
      stop()
      if (!onPreviewVoice) return
      request.current += 1
      const mine = request.current
      setLoadingId(voiceId)
      try {
        const url = await onPreviewVoice(voiceId)
        if (mine !== request.current) return
        const element = new Audio(url)
        audio.current = element
        element.onended = () => {
          if (audio.current === element) stop()
        }
        playingRef.current = voiceId
        setPlayingId(voiceId)
        // A refused start leaves nothing to hear: back to idle.
        const started = element.play() as Promise<void> | undefined
        started?.catch(() => {
          if (audio.current === element) stop()
        })
      } catch {
        // A sample that cannot be fetched is silent.
      } finally {
        if (mine === request.current) setLoadingId(null)
      }
    },
    [onPreviewVoice, stop],
  )

  // Nothing plays on once the caller has gone.
  useEffect(
    () => () => {
      request.current += 1
      audio.current?.pause()
      audio.current = null
    },
    [],
  )

  return { playingId, loadingId, toggle, stop }
}
