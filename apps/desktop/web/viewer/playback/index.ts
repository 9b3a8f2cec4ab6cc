export { PlaybackTimeContext, usePlaybackTime, type PlaybackTimeSource } from './PlaybackTimeContext'
export {
  useMediaPlayback,
  usePlayerCurrentTime,
  timePublishIntervalMs,
  type MediaPlaybackController,
} from './useMediaPlayback'
export { usePlaybackKeys, takesTyping } from './usePlaybackKeys'
export { PlaybackTimeLabel, PlaybackTimeTicker } from './PlaybackTimeReaders'
export { PlaybackBar, type PlaybackBarProps, type DockPosition, type NudgeDirection } from './PlaybackBar'
export { WaveformScrubber, type WaveformScrubberProps, type CachedPeaks } from './WaveformScrubber'
export {
  binPeaks,
  bookmarkMarkSeconds,
  computeWaveformPeaks,
  waveformBinCount,
  waveformSampleRate,
} from './waveformPeaks'
export { SeekTrack } from './SeekTrack'
// The read-aloud player lives with the reading voices.
export { useReadAloudPlayer, ReadAloudStatusStrip, type ReadAloudPlayerState } from '../voices'
