import { useCallback, useEffect, useState } from 'react'
import { PlaybackStatePayload, popoutEvents } from '../../../core/records'
import { busSendToMain, subscribeSessionEvent } from '../popoutBus'

export interface PlaybackMirror {
  currentTimeMs: number
  isPlaying: boolean
  durationMs: number | null
  seek: (timeMs: number) => void
  addBookmark: () => void
}

/** The main window's playback as a pop-out sees it: time 0 and paused until the first broadcast. */
export function usePopoutPlaybackMirror(sessionId: string): PlaybackMirror {
  const [state, setState] = useState({ currentTimeMs: 0, isPlaying: false, durationMs: null as number | null })
  useEffect(
    () =>
      subscribeSessionEvent(
        popoutEvents.playbackState,
        PlaybackStatePayload,
        sessionId,
        ({ currentTimeMs, isPlaying, durationMs }) => setState({ currentTimeMs, isPlaying, durationMs }),
      ),
    [sessionId],
  )
  const seek = useCallback(
    (timeMs: number) => void busSendToMain(popoutEvents.seekRequest, { sessionId, timeMs }),
    [sessionId],
  )
  const addBookmark = useCallback(() => void busSendToMain(popoutEvents.addBookmark, { sessionId }), [sessionId])
  return { ...state, seek, addBookmark }
}
