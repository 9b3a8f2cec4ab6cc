import { useEffect, useRef } from 'react'

/** The shared screen, muted and inline in 16:9; the stream is attached while given. */
export function ScreenSharePreview({ stream }: { stream: MediaStream }) {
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
      aria-label="Screen preview"
      className="aspect-video w-full rounded-md bg-black object-contain"
    />
  )
}
