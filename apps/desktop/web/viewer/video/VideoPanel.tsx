import { useEffect, useRef } from 'react'
import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import { CaptionOverlay, type CaptionOverlayProps } from './CaptionOverlay'

const log = createLogger('VideoPanel')

export interface VideoPanelProps {
  /** The playback controller's video element: the panel shows it but does not own it. */
  mediaElement: HTMLVideoElement | null
  captionTrackUrl: string | null
  captionOverlay?: CaptionOverlayProps & { visible: boolean }
}

const fillStyle: Partial<CSSStyleDeclaration> = {
  width: '100%',
  height: '100%',
  objectFit: 'contain',
  display: 'block',
  cursor: 'pointer',
}

export function VideoPanel({ mediaElement, captionTrackUrl, captionOverlay }: VideoPanelProps) {
  const { t } = useTranslation()
  const boxRef = useRef<HTMLDivElement>(null)
  const overlayVisible = captionOverlay?.visible ?? false

  useEffect(() => {
    const box = boxRef.current
    if (!mediaElement || !box) return
    // Where the element waited before; it goes back there, so it stays in the document and plays on.
    const home = mediaElement.parentElement === box ? null : mediaElement.parentElement
    if (mediaElement.parentElement !== box) box.append(mediaElement)
    Object.assign(mediaElement.style, fillStyle)
    const onClick = () => {
      if (mediaElement.paused) mediaElement.play().catch((error: unknown) => log.warn('video play() rejected', error))
      else mediaElement.pause()
    }
    mediaElement.addEventListener('click', onClick)
    return () => {
      mediaElement.removeEventListener('click', onClick)
      if (mediaElement.parentElement !== box) return
      if (home?.isConnected) home.append(mediaElement)
      else mediaElement.remove()
    }
  }, [mediaElement])

  // The video's own captions show only in full screen, where the overlay cannot.
  useEffect(() => {
    if (!mediaElement || !captionTrackUrl) return
    const track = document.createElement('track')
    track.kind = 'captions'
    track.label = 'Captions'
    track.src = captionTrackUrl
    mediaElement.append(track)
    const applyMode = () => {
      if (track.track) track.track.mode = document.fullscreenElement && overlayVisible ? 'showing' : 'disabled'
    }
    applyMode()
    document.addEventListener('fullscreenchange', applyMode)
    return () => {
      document.removeEventListener('fullscreenchange', applyMode)
      track.remove()
    }
  }, [mediaElement, captionTrackUrl, overlayVisible])

  return (
    <div
      className="flex h-full w-full items-center justify-center overflow-hidden bg-black/5 dark:bg-black/20"
      data-testid="video-panel"
    >
      <div ref={boxRef} className="relative h-full w-full" role="group" aria-label={t('session.videoPlayer')}>
        {captionOverlay?.visible && (
          <CaptionOverlay
            activeSentence={captionOverlay.activeSentence}
            fontSize={captionOverlay.fontSize}
            position={captionOverlay.position}
          />
        )}
      </div>
    </div>
  )
}
