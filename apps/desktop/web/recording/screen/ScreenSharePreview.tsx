import { useTranslation } from 'react-i18next'
import { useEffect, useRef } from 'react'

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
