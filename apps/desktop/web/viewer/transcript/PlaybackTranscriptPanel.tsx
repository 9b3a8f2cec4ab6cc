import { usePlaybackTime } from '../playback/PlaybackTimeContext'
import { TranscriptPanel, type TranscriptPanelProps } from './TranscriptPanel'

export type PlaybackTranscriptPanelProps = Omit<TranscriptPanelProps, 'currentTimeMs'>

/** The transcript panel on the viewer's playback time: only this component re-renders on a tick. */
export function PlaybackTranscriptPanel(props: PlaybackTranscriptPanelProps) {
  const currentTimeMs = usePlaybackTime()
  return <TranscriptPanel {...props} currentTimeMs={currentTimeMs} />
}
