import type { TileParts } from '../panels/SessionMosaic'
import { CaptionedVideoPanel, CaptionOverlayOptions, toggledCaptionOverride } from '../video'
import type { TileContext } from './tileContext'

export function videoTile({ props, playback, panels, video }: TileContext): TileParts {
  const { layout } = panels
  const { showCaptionOverlay, transcriptOpen } = video
  return {
    controls: (
      <CaptionOverlayOptions
        showCaptionOverlay={showCaptionOverlay}
        captionFontSize={layout.captionFontSize}
        captionPosition={layout.captionPosition}
        onToggle={() => layout.setCaptionOverlayOverride(toggledCaptionOverride(showCaptionOverlay, transcriptOpen))}
        onFontSizeChange={layout.setCaptionFontSize}
        onPositionChange={layout.setCaptionPosition}
      />
    ),
    content: (
      <CaptionedVideoPanel
        mediaElement={playback.mediaElement instanceof HTMLVideoElement ? playback.mediaElement : null}
        captionTrackUrl={video.captionTrackUrl}
        transcript={props.session.transcript}
        fontSize={layout.captionFontSize}
        position={layout.captionPosition}
        visible={showCaptionOverlay}
      />
    ),
  }
}
