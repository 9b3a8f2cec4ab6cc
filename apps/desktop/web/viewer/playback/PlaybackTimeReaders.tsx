import { useEffect } from 'react'
import { formatDuration } from '../../ui/lib/duration'
import { usePlaybackTime } from './PlaybackTimeContext'

/** The playback time as text; re-renders on every tick on its own. */
export function PlaybackTimeLabel() {
  return <>{formatDuration(usePlaybackTime())}</>
}

/** Renders nothing; hands each playback time to `onTick` (when mounted, on change, on a new `onTick`). */
export function PlaybackTimeTicker({ onTick }: { onTick: (timeMs: number) => void }) {
  const time = usePlaybackTime()
  useEffect(() => onTick(time), [time, onTick])
  return null
}
