import { Volume2Icon, VolumeXIcon } from 'lucide-react'
import { useEffect, useRef, useState, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Button } from '../../ui'
import { Room, RoomEvent, Track, type RemoteTrack } from '../mediaRoom/mediaRoom'
import { RemoteAudioLevelMeter } from './RemoteAudioLevelMeter'

export interface PodiumLivePreviewProps {
  livekitUrl: string
  viewerToken: string
  cameraName: string | null
  muted: boolean
  onToggleMute: () => void
  /** A new value joins the room again, with the same credentials or new ones. */
  connection?: number
  onPlaying?: () => void
  onEnded?: () => void
  onError?: (message: string) => void
  children?: ReactNode
}

// A preview torn down this soon after it mounted never joins the room.
export const previewConnectDelayMs = 250

/** The podium's camera and microphone, watched through its media room; the children below. */
export function PodiumLivePreview(props: PodiumLivePreviewProps) {
  const { livekitUrl, viewerToken, connection, cameraName, muted, onToggleMute, children } = props
  const { t } = useTranslation()
  const videoRef = useRef<HTMLVideoElement>(null)
  const soundBoxRef = useRef<HTMLDivElement>(null)
  const mutedRef = useRef(muted)
  const audioElementRef = useRef<HTMLMediaElement | null>(null)
  const [audioTrack, setAudioTrack] = useState<RemoteTrack | null>(null)
  const callbacks = useRef(props)
  callbacks.current = props

  useEffect(() => {
    let cancelled = false
    const video = videoRef.current
    let videoTrack: RemoteTrack | null = null
    let soundTrack: RemoteTrack | null = null
    const room = new Room({ adaptiveStream: true })

    const onSubscribed = (track: RemoteTrack) => {
      if (track.kind === Track.Kind.Video) {
        if (video) track.attach(video)
        videoTrack = track
        callbacks.current.onPlaying?.()
        return
      }
      const element = track.attach()
      element.muted = mutedRef.current
      soundBoxRef.current?.appendChild(element)
      audioElementRef.current = element
      soundTrack = track
      setAudioTrack(track)
    }
    const onUnsubscribed = (track: RemoteTrack) => {
      // The video element is the page's own; only the elements made for the track go.
      for (const element of track.detach()) if (element !== video) element.remove()
      if (track === videoTrack) videoTrack = null
      if (track === soundTrack) {
        soundTrack = null
        audioElementRef.current = null
        setAudioTrack(null)
      }
    }
    const onDisconnected = () => callbacks.current.onEnded?.()
    room.on(RoomEvent.TrackSubscribed, onSubscribed)
    room.on(RoomEvent.TrackUnsubscribed, onUnsubscribed)
    room.on(RoomEvent.Disconnected, onDisconnected)

    const timer = setTimeout(() => {
      room.connect(livekitUrl, viewerToken).catch((error: unknown) => {
        if (!cancelled) callbacks.current.onError?.(error instanceof Error ? error.message : String(error))
      })
    }, previewConnectDelayMs)

    return () => {
      cancelled = true
      clearTimeout(timer)
      room.off(RoomEvent.TrackSubscribed, onSubscribed)
      room.off(RoomEvent.TrackUnsubscribed, onUnsubscribed)
      room.off(RoomEvent.Disconnected, onDisconnected)
      if (videoTrack && video) videoTrack.detach(video)
      if (soundTrack) for (const element of soundTrack.detach()) element.remove()
      audioElementRef.current = null
      setAudioTrack(null)
      void room.disconnect()
    }
  }, [livekitUrl, viewerToken, connection])

  useEffect(() => {
    mutedRef.current = muted
    if (audioElementRef.current) audioElementRef.current.muted = muted
  }, [muted])

  return (
    <div className="flex flex-col gap-3">
      <div className="relative aspect-video w-full overflow-hidden rounded-xl bg-black">
        <video
          ref={videoRef}
          autoPlay
          playsInline
          muted
          aria-label={
            cameraName
              ? t('podium.accessibility.videoLabelNamed', { name: cameraName })
              : t('podium.accessibility.videoLabel')
          }
          className="h-full w-full object-contain"
        />
      </div>
      <div ref={soundBoxRef} hidden />
      <div className="flex items-center gap-3">
        <Button
          variant="outline"
          size="icon"
          aria-pressed={muted}
          aria-label={muted ? t('podium.actions.unmutePreviewAudio') : t('podium.actions.mutePreviewAudio')}
          onClick={onToggleMute}
        >
          {muted ? <VolumeXIcon aria-hidden="true" /> : <Volume2Icon aria-hidden="true" />}
        </Button>
        <div className="min-w-0 flex-1">
          <RemoteAudioLevelMeter audioTrack={audioTrack} muted={muted} />
        </div>
      </div>
      {children}
    </div>
  )
}
