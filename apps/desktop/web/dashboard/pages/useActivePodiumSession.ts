import { useEffect, useState } from 'react'
import { getActivePodiumSession, type PodiumActiveSession } from '../../podium'

export const podiumPollMs = 30_000

/**
 * The podium recording running for the user: asked at once, every 30 s and whenever the
 * window shows again, never while it is hidden. Failures keep the last answer.
 */
export function useActivePodiumSession() {
  const [active, setActive] = useState<PodiumActiveSession | null>(null)
  useEffect(() => {
    let open = true
    const poll = () => {
      if (document.visibilityState !== 'visible') return
      getActivePodiumSession().then(
        (session) => {
          if (open) setActive(session)
        },
        () => {},
      )
    }
    const onVisibility = () => {
      if (document.visibilityState === 'visible') poll()
    }
    poll()
    const timer = setInterval(poll, podiumPollMs)
    document.addEventListener('visibilitychange', onVisibility)
    return () => {
      open = false
      clearInterval(timer)
      document.removeEventListener('visibilitychange', onVisibility)
    }
  }, [])
  return [active, setActive] as const
}
