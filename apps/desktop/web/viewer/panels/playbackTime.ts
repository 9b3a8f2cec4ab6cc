import { createContext, useContext, useSyncExternalStore } from 'react'

export interface PlaybackTimeSource {
  subscribe: (listener: () => void) => () => void
  getSnapshot: () => number
}

const silent: PlaybackTimeSource = { subscribe: () => () => {}, getSnapshot: () => 0 }

/** The playback time for the panels that follow it, so a tick re-renders only them. */
export const PlaybackTimeContext = createContext<PlaybackTimeSource>(silent)

/** The current playback time in milliseconds; re-renders its caller on every update. */
export function usePlaybackTime(): number {
  const source = useContext(PlaybackTimeContext)
  return useSyncExternalStore(source.subscribe, source.getSnapshot)
}
