import { usePlaybackTime } from '../playback/PlaybackTimeContext'
import type { CaptionFontSize, CaptionPosition } from '../layout/savedLayout'
import type { TranscriptWord } from '../transcript'
import { useActiveCaption } from './useActiveCaption'
import { VideoPanel } from './VideoPanel'

export interface CaptionedVideoPanelProps {
  mediaElement: HTMLVideoElement | null
  captionTrackUrl: string | null
  transcript: readonly TranscriptWord[]
  fontSize: CaptionFontSize
  position: CaptionPosition
  visible: boolean
}

const noWords: readonly TranscriptWord[] = []

/** The video panel with its overlay following the playback time. */
export function CaptionedVideoPanel({
  mediaElement,
  captionTrackUrl,
  transcript,
  fontSize,
  position,
  visible,
}: CaptionedVideoPanelProps) {
  const timeMs = usePlaybackTime()
  // Hidden captions search nothing.
  const activeSentence = useActiveCaption(visible ? transcript : noWords, timeMs)
  return (
    <VideoPanel
      mediaElement={mediaElement}
      captionTrackUrl={captionTrackUrl}
      captionOverlay={{ activeSentence, fontSize, position, visible }}
    />
  )
}
