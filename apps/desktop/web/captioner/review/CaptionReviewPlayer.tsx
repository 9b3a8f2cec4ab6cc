import {
  ArrowLeftIcon,
  AudioWaveformIcon,
  MessageSquareIcon,
  PauseIcon,
  PlayIcon,
  SkipBackIcon,
  SkipForwardIcon,
  Volume1Icon,
  Volume2Icon,
  VolumeXIcon,
} from 'lucide-react'
import { useRef, useState, type PointerEvent as ReactPointerEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass, formatDuration, playbackRates, Popover, PopoverContent, PopoverTrigger } from '../../ui'
import { useMediaPlayback, usePlayerCurrentTime, WaveformScrubber } from '../../viewer'
import { Tipped } from '../controls/captionControls'
import { fractionAlong, usePointerDrag } from './pointerDrag'

export interface CaptionReviewPlayerProps {
  title: string
  audioUrl: string | null
  /** The recording's upload, whose waveform the server reads. */
  audioUploadId?: string | null
  /** The length the server keeps for the recording, for a file whose own header has none. */
  knownDurationMs?: number | null
  onBack: () => void
  chatOpen: boolean
  messageCount: number
  onChatToggle: () => void
}

const squareButton = cn(
  'relative inline-flex size-9 shrink-0 items-center justify-center rounded-md hover:bg-muted aria-pressed:bg-primary/15 aria-pressed:text-primary [&_svg]:size-4',
  focusRingClass,
)

// Fixed texts, the same in every language.
const rateText = (rate: number) => `${rate}x`
const rateLabel = (rate: number) => `${rate}x speed`

const separator = <span aria-hidden="true" className="h-6 w-px shrink-0 bg-border" />

/** The review page's header: back, the recording's player and the chat toggle. */
export function CaptionReviewPlayer({
  title,
  audioUrl,
  audioUploadId = null,
  knownDurationMs,
  onBack,
  chatOpen,
  messageCount,
  onChatToggle,
}: CaptionReviewPlayerProps) {
  const { t } = useTranslation()
  const player = useMediaPlayback(audioUrl, false)
  const currentMs = usePlayerCurrentTime(player)
  const mediaMs = player.mediaDurationMs
  const durationMs = mediaMs && mediaMs > 0 ? mediaMs : player.mediaElement && knownDurationMs ? knownDurationMs : null
  const known = durationMs !== null && durationMs > 0
  const progress = known ? Math.min(100, (currentMs / durationMs) * 100) : 0
  const [waveform, setWaveform] = useState(true)
  // Kept where it last stood while it fades out.
  const [bubble, setBubble] = useState({ x: 0, y: 0, ms: 0 })
  const [bubbleShown, setBubbleShown] = useState(false)
  const showBubble = (point: typeof bubble) => {
    setBubble(point)
    setBubbleShown(true)
  }
  const [hovering, setHovering] = useState(false)
  const trackRef = useRef<HTMLDivElement>(null)
  const drag = usePointerDrag()
  const volumeRef = useRef<HTMLDivElement>(null)
  const volumeDrag = usePointerDrag()

  const trackPoint = (clientX: number, box: DOMRect) => {
    const ms = fractionAlong(clientX, box.left, box.width) * (durationMs ?? 0)
    return { x: clientX, y: box.top - 8, ms }
  }
  const onTrackMove = (event: ReactPointerEvent) => {
    if (!known || !trackRef.current) return
    showBubble(trackPoint(event.clientX, trackRef.current.getBoundingClientRect()))
  }
  const onTrackDown = (event: ReactPointerEvent) => {
    if (!known || !trackRef.current) return
    // Against where the track stood at the press.
    const box = trackRef.current.getBoundingClientRect()
    const seekTo = (clientX: number) => {
      const point = trackPoint(clientX, box)
      player.handleSeek(point.ms)
      showBubble(point)
    }
    seekTo(event.clientX)
    drag(
      (move) => seekTo(move.clientX),
      () => setBubbleShown(false),
    )
  }

  const setVolumeAt = (clientY: number, box: DOMRect) =>
    player.handleVolumeChange(1 - fractionAlong(clientY, box.top, box.height))
  const onVolumeDown = (event: ReactPointerEvent) => {
    if (!volumeRef.current) return
    const box = volumeRef.current.getBoundingClientRect()
    setVolumeAt(event.clientY, box)
    volumeDrag((move) => setVolumeAt(move.clientY, box))
  }

  // Muting (the M key) leaves the volume, and so the slider and its percent, as they were.
  const volumePercent = Math.round(player.volume * 100)
  const VolumeIcon = player.isMuted ? VolumeXIcon : player.volume < 0.5 ? Volume1Icon : Volume2Icon

  return (
    <header className="border-b border-border px-4 py-2" data-review-player="">
      <div className="flex items-center gap-2">
        <Tipped tip={t('captioner.review.backToDashboard')}>
          <button
            type="button"
            aria-label={t('captioner.review.backToDashboard')}
            onClick={onBack}
            className={squareButton}
          >
            <ArrowLeftIcon aria-hidden="true" />
          </button>
        </Tipped>
        {separator}
        <Tipped tip={t('captioner.review.skipBack')}>
          <button
            type="button"
            aria-label={t('captioner.review.skipBackAriaLabel')}
            onClick={player.handleSkipBack}
            className={squareButton}
          >
            <SkipBackIcon aria-hidden="true" />
          </button>
        </Tipped>
        <Tipped tip={player.isPlaying ? t('captioner.pause') : t('captioner.review.play')}>
          <button
            type="button"
            aria-label={player.isPlaying ? t('captioner.pause') : t('captioner.review.play')}
            onClick={player.isPlaying ? player.handlePause : player.handlePlay}
            className={squareButton}
            data-playing={player.isPlaying}
          >
            {player.isPlaying ? <PauseIcon aria-hidden="true" /> : <PlayIcon aria-hidden="true" />}
          </button>
        </Tipped>
        <Tipped tip={t('captioner.review.skipForward')}>
          <button
            type="button"
            aria-label={t('captioner.review.skipForwardAriaLabel')}
            onClick={player.handleSkipForward}
            className={squareButton}
          >
            <SkipForwardIcon aria-hidden="true" />
          </button>
        </Tipped>
        <div className="flex min-w-0 flex-1 flex-col gap-1 px-2">
          <div className="flex items-center gap-2 text-sm">
            <span className="min-w-0 flex-1 truncate font-medium">{title}</span>
            <span className="shrink-0 text-xs text-muted-foreground tabular-nums" data-review-time="">
              {formatDuration(currentMs)} / {formatDuration(durationMs ?? 0)}
            </span>
          </div>
          <div
            className="group relative -my-3 py-3"
            onPointerEnter={() => setHovering(true)}
            onPointerLeave={() => {
              setHovering(false)
              setBubbleShown(false)
            }}
            onPointerMove={onTrackMove}
            onPointerDown={onTrackDown}
          >
            <div ref={trackRef} data-seek-track="" className="relative h-2 rounded-full bg-muted">
              <div className="absolute inset-y-0 left-0 rounded-full bg-primary" style={{ width: `${progress}%` }} />
              {hovering && (
                <span
                  aria-hidden="true"
                  className="absolute top-1/2 size-4 -translate-x-1/2 -translate-y-1/2 rounded-full bg-primary shadow"
                  style={{ left: `${progress}%` }}
                />
              )}
            </div>
          </div>
        </div>
        {separator}
        <Popover>
          <Tipped tip={player.isMuted ? t('captioner.review.unmute') : t('captioner.review.mute')}>
            <PopoverTrigger asChild>
              <button type="button" aria-label={t('captioner.review.volume')} className={squareButton}>
                <VolumeIcon aria-hidden="true" data-volume-icon={player.isMuted ? 'muted' : 'on'} />
              </button>
            </PopoverTrigger>
          </Tipped>
          <PopoverContent side="bottom" align="center" sideOffset={8} className="w-16 items-center gap-2 p-2">
            <span className="text-xs tabular-nums">{volumePercent}%</span>
            <div
              ref={volumeRef}
              role="slider"
              aria-label={t('captioner.review.volume')}
              aria-valuemin={0}
              aria-valuemax={100}
              aria-valuenow={volumePercent}
              aria-orientation="vertical"
              onPointerDown={onVolumeDown}
              className="relative h-28 w-2 cursor-pointer touch-none rounded-full bg-muted"
            >
              <div
                className="absolute inset-x-0 bottom-0 rounded-full bg-primary"
                style={{ height: `${volumePercent}%` }}
              />
              <span
                aria-hidden="true"
                className="absolute left-1/2 size-3 -translate-x-1/2 translate-y-1/2 rounded-full bg-primary"
                style={{ bottom: `${volumePercent}%` }}
              />
            </div>
          </PopoverContent>
        </Popover>
        <Popover>
          <Tipped tip={t('captioner.review.playbackSpeed')}>
            <PopoverTrigger asChild>
              <button
                type="button"
                aria-label={t('captioner.review.playbackSpeed')}
                className={cn(squareButton, 'w-auto px-2 text-sm font-bold tabular-nums')}
              >
                {rateText(player.playbackRate)}
              </button>
            </PopoverTrigger>
          </Tipped>
          <PopoverContent side="bottom" align="center" sideOffset={8} className="w-24 gap-0.5 p-1">
            {playbackRates.map((rate) => (
              <button
                key={rate}
                type="button"
                aria-label={rateLabel(rate)}
                aria-pressed={player.playbackRate === rate}
                onClick={() => player.handlePlaybackRateChange(rate)}
                className={cn(
                  'rounded-md px-2 py-1 text-sm tabular-nums hover:bg-muted aria-pressed:bg-primary aria-pressed:text-primary-foreground',
                  focusRingClass,
                )}
              >
                {rateText(rate)}
              </button>
            ))}
          </PopoverContent>
        </Popover>
        {separator}
        <Tipped tip={waveform ? t('captioner.review.hideWaveform') : t('captioner.review.showWaveform')}>
          <button
            type="button"
            aria-label={waveform ? t('captioner.review.hideWaveform') : t('captioner.review.showWaveform')}
            aria-pressed={waveform}
            onClick={() => setWaveform((shown) => !shown)}
            className={squareButton}
          >
            <AudioWaveformIcon aria-hidden="true" />
          </button>
        </Tipped>
        {separator}
        <Tipped tip={chatOpen ? t('captioner.review.hideChat') : t('captioner.review.showChat')}>
          <button
            type="button"
            aria-label={chatOpen ? t('captioner.review.hideChat') : t('captioner.review.showChat')}
            aria-pressed={chatOpen}
            onClick={onChatToggle}
            className={squareButton}
          >
            <MessageSquareIcon aria-hidden="true" />
            {!chatOpen && messageCount > 0 && (
              <span
                aria-hidden="true"
                data-chat-dot=""
                className="absolute top-1 right-1 size-2 rounded-full bg-primary"
              />
            )}
          </button>
        </Tipped>
      </div>
      {audioUrl && (
        <div
          className={cn(
            'overflow-hidden transition-[padding] duration-150',
            waveform ? 'mt-2 border-t border-border pt-4' : 'h-0',
          )}
        >
          <WaveformScrubber
            audioUrl={audioUrl}
            uploadId={audioUploadId}
            currentTimeMs={currentMs}
            duration={durationMs ?? 0}
            visible={waveform}
            onSeek={player.handleSeek}
          />
        </div>
      )}
      {known && (
        <span
          aria-hidden="true"
          data-time-bubble=""
          data-shown={bubbleShown}
          className={cn(
            'pointer-events-none fixed z-50 -translate-x-1/2 -translate-y-full rounded bg-foreground px-1.5 py-0.5 text-xs text-background tabular-nums transition-opacity duration-100',
            bubbleShown ? 'opacity-100' : 'opacity-0',
          )}
          style={{ left: bubble.x, top: bubble.y }}
        >
          {formatDuration(bubble.ms)}
        </span>
      )}
    </header>
  )
}
