import { createContext, useContext, useSyncExternalStore } from 'react'

export interface PlaybackTimeSource {
  subscribe: (listener: () => void) => () => void
  getSnapshot: () => number
}

/** The playback time as an external store; without a provider it stands at 0. */
export const PlaybackTimeContext = createContext<PlaybackTimeSource>({
  subscribe: () => () => {},
  getSnapshot: () => 0,
})

/** The playback time in milliseconds; re-renders only its caller on each update. */
export function usePlaybackTime(): number {
  const { subscribe, getSnapshot } = useContext(PlaybackTimeContext)
  return useSyncExternalStore(subscribe, getSnapshot, getSnapshot)
}
