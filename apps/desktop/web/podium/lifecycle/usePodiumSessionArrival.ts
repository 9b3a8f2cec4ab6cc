import { useEffect, useRef } from 'react'
import { createLogger } from '../../core/logger'
import { getSessionDetail, type SessionDetail } from '../../sessions'
import { answeredWith } from '../lib/podiumErrors'
import { watchdogPollMs } from './watchdogRules'

const log = createLogger('useRecordingLifecycle')

/** An ended podium recording is a session once the session holds its podium upload, stored. */
export function isSavedPodiumSession(detail: SessionDetail): boolean {
  return detail.uploads.some((upload) => upload.uploadSource === 'podium')
}

/**
 * While `sessionId` is set, asks every 10 s (one request at a time) whether that ended
 * recording has become a session with its upload stored, and calls `onSaved` once it has.
 */
export function usePodiumSessionArrival(sessionId: string | null, onSaved: () => void) {
  const onSavedRef = useRef(onSaved)
  onSavedRef.current = onSaved

  useEffect(() => {
    if (!sessionId) return
    let cancelled = false
    let timer: ReturnType<typeof setTimeout> | null = null
    const look = async () => {
      try {
        const detail = await getSessionDetail(sessionId)
        if (cancelled) return
        if (isSavedPodiumSession(detail)) {
          onSavedRef.current()
          return
        }
      } catch (error) {
        if (cancelled) return
        // Until the podium has saved the recording there is no session to find.
        if (!answeredWith(error, 404)) log.warn('Processing poll failed', error)
      }
      if (!cancelled) timer = setTimeout(() => void look(), watchdogPollMs)
    }
    timer = setTimeout(() => void look(), watchdogPollMs)
    return () => {
      cancelled = true
      if (timer !== null) clearTimeout(timer)
    }
  }, [sessionId])
}
