import { useCallback, useEffect, useRef, useState } from 'react'

export interface ReadAloudPlayerState {
  active: boolean
  loading: boolean
  isPlaying: boolean
  sourceLabel: string | null
  voiceName: string | null
  request: (fetchAudioUrl: () => Promise<string>, sourceLabel: string, voiceName?: string | null) => Promise<boolean>
  toggle: () => void
  stop: () => void
}

/** Plays synthesised speech beside the session's media: one clip at a time, the newest request wins. */
export function useReadAloudPlayer(): ReadAloudPlayerState {
  const [active, setActive] = useState(false)
  const [loading, setLoading] = useState(false)
  const [isPlaying, setIsPlaying] = useState(false)
  const [sourceLabel, setSourceLabel] = useState<string | null>(null)
  const [voiceName, setVoiceName] = useState<string | null>(null)
  const counter = useRef(0)
  const audio = useRef<HTMLAudioElement | null>(null)

  const stop = useCallback(() => {
    counter.current += 1
    const current = audio.current
    audio.current = null
    if (current) {
      current.pause()
      current.removeAttribute('src')
      current.load()
    }
    setActive(false)
    setLoading(false)
    setIsPlaying(false)
    setSourceLabel(null)
    setVoiceName(null)
  }, [])

  useEffect(() => stop, [stop])

  const request = useCallback(
    async (fetchAudioUrl: () => Promise<string>, label: string, name: string | null = null) => {
      stop()
      const mine = counter.current
      const isCurrent = () => counter.current === mine
      setActive(true)
      setLoading(true)
      setSourceLabel(label)
      setVoiceName(name)
      try {
        const url = await fetchAudioUrl()
        if (!isCurrent()) return false
        const element = new Audio(url)
        element.addEventListener('play', () => isCurrent() && setIsPlaying(true))
        element.addEventListener('pause', () => isCurrent() && setIsPlaying(false))
        element.addEventListener('ended', () => isCurrent() && stop())
        element.addEventListener('error', () => isCurrent() && stop())
        audio.current = element
        setLoading(false)
        await element.play()
        return true
      } catch {
        if (isCurrent()) stop()
        return false
      }
    },
    [stop],
  )

  const toggle = useCallback(() => {
    const current = audio.current
    if (!current) return
    if (current.paused) current.play().catch(() => {})
    else current.pause()
  }, [])

  return { active, loading, isPlaying, sourceLabel, voiceName, request, toggle, stop }
}
