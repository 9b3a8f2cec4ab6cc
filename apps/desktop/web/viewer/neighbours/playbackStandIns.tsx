// STAND-IN until the viewer's playback lands: one plain media element, its time as an
// external store, and a bare bar. The real hook, bar and waveform replace these at the seam.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import type { Bookmark } from '../../core/records'
import type { DockPosition } from '../layout/savedLayout'
import type { PanelOption } from '../panels/panelCatalogue'

export interface MediaPlaybackController {
  isPlaying: boolean
  subscribeTime: (listener: () => void) => () => void
  getCurrentTimeMs: () => number
  volume: number
  isMuted: boolean
  playbackRate: number
  mediaElement: HTMLMediaElement | null
  mediaDurationMs: number | null
  handlePlay: () => void
  handlePause: () => void
  handleSeek: (timeMs: number) => void
  handleSkipBack: () => void
  handleSkipForward: () => void
  handleVolumeChange: (volume: number) => void
  handlePlaybackRateChange: (rate: number) => void
}

export function useMediaPlayback(audioUrl: string | null, isVideo: boolean): MediaPlaybackController {
  const [element, setElement] = useState<HTMLMediaElement | null>(null)
  const [isPlaying, setIsPlaying] = useState(false)
  const [mediaDurationMs, setMediaDurationMs] = useState<number | null>(null)
  const time = useRef(0)
  const listeners = useRef(new Set<() => void>())
  const publish = useCallback((ms: number) => {
    time.current = ms
    for (const listener of listeners.current) listener()
  }, [])

  useEffect(() => {
    if (!audioUrl) return
    const media = document.createElement(isVideo ? 'video' : 'audio')
    media.preload = 'auto'
    media.src = audioUrl
    setMediaDurationMs(null)
    const onTime = () => publish(media.currentTime * 1000)
    const onDuration = () => Number.isFinite(media.duration) && setMediaDurationMs(media.duration * 1000)
    const onPlay = () => setIsPlaying(true)
    const onPause = () => setIsPlaying(false)
    media.addEventListener('timeupdate', onTime)
    media.addEventListener('seeked', onTime)
    media.addEventListener('loadedmetadata', onDuration)
    media.addEventListener('play', onPlay)
    media.addEventListener('pause', onPause)
    setElement(media)
    return () => {
      media.removeEventListener('timeupdate', onTime)
      media.removeEventListener('seeked', onTime)
      media.removeEventListener('loadedmetadata', onDuration)
      media.removeEventListener('play', onPlay)
      media.removeEventListener('pause', onPause)
      media.pause()
      media.removeAttribute('src')
      media.load()
      setElement(null)
      setIsPlaying(false)
      publish(0)
    }
  }, [audioUrl, isVideo, publish])

  return useMemo(
    () => ({
      isPlaying,
      subscribeTime: (listener) => {
        listeners.current.add(listener)
        return () => listeners.current.delete(listener)
      },
      getCurrentTimeMs: () => time.current,
      volume: 1,
      isMuted: false,
      playbackRate: 1,
      mediaElement: element,
      mediaDurationMs,
      handlePlay: () => void element?.play().catch(() => undefined),
      handlePause: () => element?.pause(),
      handleSeek: (ms) => {
        if (element) element.currentTime = ms / 1000
        publish(ms)
      },
      handleSkipBack: () => {
        const ms = Math.max(0, time.current - 10_000)
        if (element) element.currentTime = ms / 1000
        publish(ms)
      },
      handleSkipForward: () => {
        if (element) element.currentTime = (time.current + 10_000) / 1000
      },
      handleVolumeChange: (volume) => element && (element.volume = volume),
      handlePlaybackRateChange: (rate) => element && (element.playbackRate = rate),
    }),
    [element, isPlaying, mediaDurationMs, publish],
  )
}

export interface PlaybackBarProps {
  playback: MediaPlaybackController
  title: string
  duration: number | null
  audioUrl: string | null
  isPdf: boolean
  readOnlyMode: boolean
  noteTakerMode: boolean
  noteTakerOrderId: string | null
  onSubmitProNotes?: (orderId: string) => Promise<void>
  onRequestProNotes?: () => void
  showStudyAssistant?: boolean
  onAddBookmark: () => void
  onSetSubmitConfirmOpen: (open: boolean) => void
  dockPosition: DockPosition
  onSetDockPosition: (dock: DockPosition) => void
  isDocked: boolean
  showWaveform: boolean
  onSetShowWaveform: (show: boolean) => void
  waveformDisabled?: boolean
  studyAssistantInMenu?: boolean
  nudgeMode?: boolean
  onNudgeModeChange: (on: boolean) => void
  onNudge: (direction: 'up' | 'down' | 'left' | 'right') => void
  hasSavedLayout: boolean
  onSaveLayout: () => void
  onTogglePanel: (panelId: string) => void
  onLoadSaved: () => void
  availablePanels: PanelOption[]
  activePanelIds: string[]
  bookmarkItems?: Bookmark[]
  cachedWaveformPeaks?: { peaks: number[] | Float32Array; duration: number } | null
  onWaveformPeaksComputed?: (peaks: number[], duration: number) => void
  voiceGenerating?: boolean
  readingVoiceName?: string | null
  hideTitle?: boolean
}

export function PlaybackBar(props: PlaybackBarProps) {
  const { playback, readOnlyMode, noteTakerMode } = props
  return (
    <div className="flex flex-wrap items-center gap-2 p-2 text-sm" data-standin="playback-bar" data-testid="playback-bar">
      <button type="button" onClick={playback.isPlaying ? playback.handlePause : playback.handlePlay} disabled={!props.audioUrl}>
        {playback.isPlaying ? 'Pause' : 'Play'}
      </button>
      {!readOnlyMode && !noteTakerMode && (
        <button type="button" onClick={props.onAddBookmark}>
          Add bookmark
        </button>
      )}
      {noteTakerMode && props.noteTakerOrderId && (
        <button type="button" onClick={() => props.onSetSubmitConfirmOpen(true)}>
          Submit notes
        </button>
      )}
      <span className="flex flex-wrap gap-1" role="group" aria-label="Panels">
        {props.availablePanels.map((panel) => (
          <button
            key={panel.id}
            type="button"
            aria-pressed={props.activePanelIds.includes(panel.id)}
            onClick={() => props.onTogglePanel(panel.id)}
          >
            {panel.label}
          </button>
        ))}
      </span>
      <button type="button" onClick={props.onSaveLayout}>
        Save layout
      </button>
    </div>
  )
}

export interface WaveformScrubberProps {
  audioUrl: string | null
  currentTimeMs: number
  duration: number | null
  visible: boolean
  bookmarks?: Bookmark[]
  onSeek?: (timeMs: number) => void
  heightPx?: number
}

export function WaveformScrubber({ visible, heightPx = 48 }: WaveformScrubberProps) {
  return visible ? <div data-standin="waveform" style={{ height: heightPx }} /> : null
}
