import {
  AudioWaveformIcon,
  BookmarkPlusIcon,
  FileTextIcon,
  GripVerticalIcon,
  Loader2Icon,
  SettingsIcon,
  SparklesIcon,
  Volume1Icon,
  Volume2Icon,
  VolumeXIcon,
} from 'lucide-react'
import { useTranslation } from 'react-i18next'
import type { Bookmark } from '../../core/records'
import {
  BarButton,
  NudgeHandle,
  type NudgeDirection,
  cn,
  focusRingClass,
  Popover,
  PopoverContent,
  PopoverTrigger,
  TooltipProvider,
} from '../../ui'
import { formatDuration } from '../../ui/lib/duration'
import { playbackRates } from '../../ui/presets/option-tables'
import type { PanelOption } from '../panels/panelCatalogue'
import { PanelPicker } from '../picker'
import { SeekTrack } from './SeekTrack'
import { PauseGlyph, PlayGlyph, SkipBackGlyph, SkipForwardGlyph } from './transportIcons'
import { usePlayerCurrentTime, type MediaPlaybackController } from './useMediaPlayback'
import { VolumeSlider } from './VolumeSlider'
import { WaveformScrubber, type CachedPeaks } from './WaveformScrubber'

export type DockPosition = 'floating' | 'top' | 'bottom'
export type { NudgeDirection }

export interface PlaybackBarProps {
  playback: MediaPlaybackController
  title: string
  /** Milliseconds: the media's duration, else the session's. */
  duration: number | null
  audioUrl: string | null
  /** The recording's upload, whose waveform the server reads. */
  waveformUploadId?: string | null
  isPdf: boolean
  noteTakerMode: boolean
  noteTakerOrderId?: string | null
  onSubmitProNotes?: () => void
  onRequestProNotes?: () => void
  showStudyAssistant?: boolean
  onAddBookmark: () => void
  onSetSubmitConfirmOpen?: (open: boolean) => void
  dockPosition: DockPosition
  onSetDockPosition: (position: DockPosition) => void
  isDocked: boolean
  showWaveform: boolean
  onSetShowWaveform: (show: boolean) => void
  waveformDisabled?: boolean
  studyAssistantInMenu?: boolean
  nudgeMode?: boolean
  onNudgeModeChange?: (on: boolean) => void
  onNudge?: (direction: NudgeDirection) => void
  hasSavedLayout?: boolean
  onSaveLayout: () => void
  onTogglePanel: (panelId: string) => void
  onLoadSaved?: () => void
  availablePanels: readonly PanelOption[]
  activePanelIds: readonly string[]
  bookmarkItems: readonly Bookmark[]
  cachedWaveformPeaks?: CachedPeaks | null
  onWaveformPeaksComputed?: (peaks: Float32Array, durationSeconds: number) => void
  readOnlyMode: boolean
  voiceGenerating?: boolean
  readingVoiceName?: string | null
  hideTitle?: boolean
}

const divider = <div aria-hidden="true" className="mx-1 h-6 w-px shrink-0 bg-border" />

/** The session's transport, time, waveform or seek track, and its settings. */
export function PlaybackBar(props: PlaybackBarProps) {
  const { t } = useTranslation()
  const { playback, duration, audioUrl, voiceGenerating = false } = props
  const currentTimeMs = usePlayerCurrentTime(playback)
  const durationMs = duration ?? 0
  const floatingWithNudge = !props.isDocked && props.onNudgeModeChange && props.onNudge
  const VolumeIcon =
    playback.isMuted || playback.volume === 0 ? VolumeXIcon : playback.volume < 0.5 ? Volume1Icon : Volume2Icon
  const muteLabel = playback.isMuted ? t('session.unmute') : t('session.mute')
  const showAssistantButton = props.showStudyAssistant && !props.studyAssistantInMenu
  const pickerPanels = props.studyAssistantInMenu
    ? props.availablePanels
    : props.availablePanels.filter((panel) => panel.id !== 'assistant')

  return (
    <TooltipProvider delayDuration={400}>
      <section aria-label={t('session.playbackBarLabel')} className="flex w-full items-center gap-1 px-2 py-1.5">
        {floatingWithNudge ? (
          <NudgeHandle
            nudgeMode={props.nudgeMode ?? false}
            onNudgeModeChange={props.onNudgeModeChange!}
            onNudge={props.onNudge!}
            className="size-9 [&_svg]:size-4"
          />
        ) : (
          !props.isDocked && (
            <GripVerticalIcon
              aria-hidden="true"
              data-drag-handle=""
              className="size-4 shrink-0 cursor-grab text-muted-foreground"
            />
          )
        )}

        <BarButton
          label={t('session.skipBack')}
          tooltip={t('session.skipBack')}
          onClick={playback.handleSkipBack}
          disabled={voiceGenerating}
          className="size-9"
        >
          <SkipBackGlyph />
        </BarButton>
        <BarButton
          label={
            voiceGenerating ? t('session.voiceGenerating') : playback.isPlaying ? t('session.pause') : t('session.play')
          }
          tooltip={playback.isPlaying ? t('session.pause') : t('session.play')}
          onClick={playback.isPlaying ? playback.handlePause : playback.handlePlay}
          disabled={voiceGenerating}
          className="size-10 bg-primary text-primary-foreground hover:bg-primary/90"
          attributes={{
            'data-testid': 'playback-toggle',
            'data-playing': String(playback.isPlaying),
            'data-buffering': String(playback.isBuffering),
          }}
        >
          {voiceGenerating || playback.isBuffering ? (
            <Loader2Icon aria-hidden="true" className="size-5 animate-spin" />
          ) : playback.isPlaying ? (
            <PauseGlyph />
          ) : (
            <PlayGlyph />
          )}
        </BarButton>
        <BarButton
          label={t('session.skipForward')}
          tooltip={t('session.skipForward')}
          onClick={playback.handleSkipForward}
          disabled={voiceGenerating}
          className="size-9"
        >
          <SkipForwardGlyph />
        </BarButton>

        <div className="flex min-w-0 flex-1 items-center gap-3 px-2" onPointerDown={(event) => event.stopPropagation()}>
          {props.readingVoiceName ? (
            <span className="flex shrink-0 items-center gap-1.5 text-xs">
              <Volume2Icon aria-hidden="true" className="size-3.5" />
              {t('session.readingTranscript')}
              <span className="rounded-full bg-muted px-2 py-0.5">{props.readingVoiceName}</span>
            </span>
          ) : (
            !props.hideTitle && <span className="max-w-48 shrink-0 truncate text-sm font-medium">{props.title}</span>
          )}
          <span className="shrink-0 text-xs tabular-nums" data-testid="playback-time">
            {formatDuration(currentTimeMs)} / {formatDuration(durationMs)}
          </span>
          <span className="shrink-0 text-xs text-muted-foreground" aria-live="polite" data-testid="playback-buffering">
            {playback.isBuffering ? t('session.buffering') : ''}
          </span>
          <div className="min-w-0 flex-1">
            {props.showWaveform && audioUrl ? (
              <WaveformScrubber
                audioUrl={audioUrl}
                uploadId={props.waveformUploadId ?? null}
                currentTimeMs={currentTimeMs}
                duration={durationMs}
                visible
                heightPx={32}
                bookmarks={props.noteTakerMode ? [] : props.bookmarkItems}
                cachedPeaks={props.cachedWaveformPeaks ?? null}
                onPeaksComputed={props.onWaveformPeaksComputed}
                onSeek={playback.handleSeek}
              />
            ) : (
              <SeekTrack currentTimeMs={currentTimeMs} durationMs={durationMs} onSeek={playback.handleSeek} />
            )}
          </div>
        </div>

        {showAssistantButton && (
          <>
            {divider}
            <BarButton
              label={t('session.studyAssistant')}
              tooltip={t('session.studyAssistant')}
              pressed={props.activePanelIds.includes('assistant')}
              onClick={() => props.onTogglePanel('assistant')}
              className="size-9 aria-pressed:ring-2 aria-pressed:ring-primary"
            >
              <SparklesIcon aria-hidden="true" className="size-4" />
            </BarButton>
          </>
        )}
        {divider}
        <Popover>
          <PopoverTrigger asChild>
            <button
              type="button"
              aria-label={t('session.playbackSpeedCurrent', { rate: playback.playbackRate })}
              className={cn(
                'h-8 shrink-0 rounded-full px-2 text-xs font-semibold tabular-nums hover:bg-muted',
                focusRingClass,
              )}
            >
              {t('session.playbackRateValue', { rate: playback.playbackRate })}
            </button>
          </PopoverTrigger>
          <PopoverContent side="top" aria-label={t('session.playbackSpeed')} className="w-24 gap-0.5 p-1">
            {playbackRates.map((rate) => (
              <button
                key={rate}
                type="button"
                aria-label={t('session.playbackSpeedRate', { rate })}
                aria-current={rate === playback.playbackRate}
                onClick={() => playback.handlePlaybackRateChange(rate)}
                className={cn(
                  'rounded px-2 py-1 text-left text-xs hover:bg-muted',
                  rate === playback.playbackRate && 'bg-primary/15 font-semibold',
                  focusRingClass,
                )}
              >
                {t('session.playbackRateValue', { rate })}
              </button>
            ))}
          </PopoverContent>
        </Popover>
        <Popover>
          <PopoverTrigger asChild>
            <button
              type="button"
              aria-label={muteLabel}
              title={muteLabel}
              className={cn(
                'flex size-9 shrink-0 items-center justify-center rounded-full hover:bg-muted',
                focusRingClass,
              )}
            >
              <VolumeIcon aria-hidden="true" className="size-4" />
            </button>
          </PopoverTrigger>
          <PopoverContent side="top" className="w-16 items-center gap-2 p-2">
            <span className="text-xs tabular-nums">{Math.round(playback.volume * 100)}%</span>
            <VolumeSlider volume={playback.volume} onChange={playback.handleVolumeChange} />
          </PopoverContent>
        </Popover>
        {!props.noteTakerMode && !props.readOnlyMode && (
          <BarButton
            label={t('session.addBookmark')}
            tooltip={t('session.addBookmark')}
            onClick={props.onAddBookmark}
            className="size-9"
            attributes={{ 'data-testid': 'playback-add-bookmark' }}
          >
            <BookmarkPlusIcon aria-hidden="true" className="size-4" />
          </BarButton>
        )}
        {!props.waveformDisabled && (
          <BarButton
            label={t('session.waveform')}
            tooltip={t('session.waveform')}
            pressed={props.showWaveform}
            onClick={() => props.onSetShowWaveform(!props.showWaveform)}
            className="size-9"
          >
            <AudioWaveformIcon aria-hidden="true" className="size-4" />
          </BarButton>
        )}
        {!props.isPdf && !props.readOnlyMode && props.onRequestProNotes && (
          <BarButton
            label={t('dashboard.requestProNotes')}
            tooltip={t('dashboard.requestProNotes')}
            onClick={props.onRequestProNotes}
            className="size-9"
          >
            <FileTextIcon aria-hidden="true" className="size-4" />
          </BarButton>
        )}
        <Popover>
          <PopoverTrigger asChild>
            <button
              type="button"
              aria-label={t('nav.settings')}
              data-testid="playback-settings"
              className={cn(
                'flex size-9 shrink-0 items-center justify-center rounded-full hover:bg-muted',
                focusRingClass,
              )}
            >
              <SettingsIcon aria-hidden="true" className="size-4" />
            </button>
          </PopoverTrigger>
          <PopoverContent side="top" align="end" className="w-60 gap-2">
            <h3 className="text-xs font-semibold">{t('session.dockPosition')}</h3>
            <div className="flex flex-col gap-0.5">
              {(
                [
                  ['floating', t('session.dockFloating')],
                  ['top', t('session.dockToTop')],
                  ['bottom', t('session.dockToBottom')],
                ] as const
              ).map(([position, label]) => (
                <button
                  key={position}
                  type="button"
                  aria-pressed={props.dockPosition === position}
                  onClick={() => props.onSetDockPosition(position)}
                  className={cn(
                    'rounded px-2 py-1 text-left text-xs hover:bg-muted aria-pressed:bg-primary/15 aria-pressed:font-semibold',
                    focusRingClass,
                  )}
                >
                  {label}
                </button>
              ))}
            </div>
            <hr className="border-border" />
            <h3 className="text-xs font-semibold">{t('session.panels')}</h3>
            <PanelPicker
              activePanelIds={props.activePanelIds}
              availablePanels={pickerPanels}
              hasSavedLayout={props.hasSavedLayout ?? false}
              onTogglePanel={props.onTogglePanel}
              onLoadSaved={() => props.onLoadSaved?.()}
            />
            <hr className="border-border" />
            <button
              type="button"
              data-testid="save-layout"
              onClick={props.onSaveLayout}
              className={cn('rounded px-2 py-1 text-left text-xs hover:bg-muted', focusRingClass)}
            >
              {t('session.saveLayout')}
            </button>
            {props.noteTakerMode && props.noteTakerOrderId && props.onSubmitProNotes && (
              <>
                <hr className="border-border" />
                <button
                  type="button"
                  onClick={() => props.onSetSubmitConfirmOpen?.(true)}
                  className={cn('rounded px-2 py-1 text-left text-xs hover:bg-muted', focusRingClass)}
                >
                  {t('noteTaker.submitProNotes')}
                </button>
              </>
            )}
          </PopoverContent>
        </Popover>
      </section>
    </TooltipProvider>
  )
}
