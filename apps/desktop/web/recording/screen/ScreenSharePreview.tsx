import { useTranslation } from 'react-i18next'
import { useEffect, useRef } from 'react'
import type { HostScreenFeed } from './hostScreenFeed'

/** The shared screen, muted and inline in 16:9; the stream is attached while given. */
export function ScreenSharePreview({ stream }: { stream: MediaStream }) {
  const { t } = useTranslation()
  const video = useRef<HTMLVideoElement>(null)
  useEffect(() => {
    const element = video.current
    if (!element) return
    element.srcObject = stream
    return () => {
      element.srcObject = null
    }
  }, [stream])
  return (
    <video
      ref={video}
      muted
      autoPlay
      playsInline
      aria-label={t('recording.screenPreview')}
      className="aspect-video w-full rounded-md bg-black object-contain"
    />
  )
}

/** The host's recorded pictures, drawn a few times a second, in the same 16:9 frame. */
export function HostFramePreview({ feed }: { feed: HostScreenFeed }) {
  const { t } = useTranslation()
  const canvas = useRef<HTMLCanvasElement>(null)
  useEffect(() => {
    feed.showPreview(canvas.current)
    return () => feed.showPreview(null)
  }, [feed])
  return (
    <canvas
      ref={canvas}
      role="img"
      aria-label={t('recording.screenPreview')}
      data-testid="host-screen-preview"
      className="aspect-video w-full rounded-md bg-black object-contain"
    />
  )
}
