import { useEffect, useRef } from 'react'
import { useTranslation } from 'react-i18next'

/** How far the pop-out's video may run from the main window's time before it jumps. */
export const syncedVideoMaxDriftSeconds = 0.35

/** A silent copy of the session's video that follows the main window's playback. */
export function SyncedVideo({
  src,
  currentTimeMs,
  isPlaying,
}: {
  src: string
  currentTimeMs: number
  isPlaying: boolean
}) {
  const { t } = useTranslation()
  const video = useRef<HTMLVideoElement>(null)
  useEffect(() => {
    const element = video.current
    if (!element) return
    if (isPlaying) void element.play()?.catch(() => {})
    else element.pause()
  }, [isPlaying])
  useEffect(() => {
    const element = video.current
    if (!element) return
    const target = currentTimeMs / 1000
    if (Math.abs(element.currentTime - target) > syncedVideoMaxDriftSeconds) element.currentTime = target
  }, [currentTimeMs])
  return (
    <div className="flex h-full items-center justify-center bg-black">
      <video
        ref={video}
        src={src}
        muted
        playsInline
        aria-label={t('session.video')}
        className="max-h-full max-w-full object-contain"
      />
    </div>
  )
}
