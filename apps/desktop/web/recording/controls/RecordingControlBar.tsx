import {
  BookmarkPlusIcon,
  CaptionsIcon,
  CheckIcon,
  CircleIcon,
  GripVerticalIcon,
  NotebookPenIcon,
  PauseIcon,
  PlayIcon,
  PresentationIcon,
  SettingsIcon,
  Trash2Icon,
} from 'lucide-react'
import { useTranslation } from 'react-i18next'
import {
  cn,
  focusRingClass,
  formatDurationSeconds,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
  BarButton,
  barTooltipDelayMs,
  NudgeHandle,
} from '../../ui'
import type { RecordingState } from '../engine/recordingTypes'
import { AudioVisualiser } from '../visualiser/AudioVisualiser'
import type { RecordingPanelId } from '../layout/recordingPanels'
import type { NudgeDirection } from '../../ui'

export type { NudgeDirection, RecordingPanelId }

export interface RecordingControlBarProps {
  variant: 'docked' | 'floating'
  recordingState: RecordingState
  elapsedSeconds: number
  isActive: boolean
  analyserNode: AnalyserNode | null
  saveLocked?: boolean
  onToggleRecording: () => void
  onDiscard: () => void
  onAddBookmark: () => void
  onFinish: () => void
  onOpenSettings: () => void
  openPanels: ReadonlySet<RecordingPanelId>
  onTogglePanel: (panel: RecordingPanelId) => void
  showSlidesToggle?: boolean
  showCaptionsToggle?: boolean
  nudgeMode?: boolean
  onNudgeModeChange?: (on: boolean) => void
  onNudge?: (direction: NudgeDirection) => void
  compact?: boolean
  /** The screen recording names its notes toggle "Show/Hide session notes"; the tooltip stays short. */
  sessionNotesNames?: boolean
  /** Space starts a recording on this page, and the idle Record button's tooltip says so. */
  spaceStarts?: boolean
}

/** The recording's controls, floating over the page or docked in its top bar; it holds no state. */
export function RecordingControlBar({
  variant,
  recordingState,
  elapsedSeconds,
  isActive,
  analyserNode,
  saveLocked = false,
  onToggleRecording,
  onDiscard,
  onAddBookmark,
  onFinish,
  onOpenSettings,
  openPanels,
  onTogglePanel,
  showSlidesToggle = false,
  showCaptionsToggle = false,
  nudgeMode = false,
  onNudgeModeChange,
  onNudge,
  compact = false,
  sessionNotesNames = false,
  spaceStarts = false,
}: RecordingControlBarProps) {
  const { t } = useTranslation()
  const docked = variant === 'docked'
  const iconButton = docked ? 'size-10 [&_svg]:size-5' : 'size-11 [&_svg]:size-6'
  const paused = recordingState === 'paused'
  const iconsOnly = !docked && compact

  const panelToggle = (
    panel: RecordingPanelId,
    show: string,
    hide: string,
    Icon: typeof NotebookPenIcon,
    names = { show, hide },
  ) => {
    const open = openPanels.has(panel)
    return (
      <BarButton
        label={open ? names.hide : names.show}
        tooltip={open ? hide : show}
        pressed={open}
        onClick={() => onTogglePanel(panel)}
        className={cn(iconButton, open && 'text-primary')}
      >
        <Icon aria-hidden="true" />
      </BarButton>
    )
  }

  const mainButton = () => {
    if (isActive && saveLocked) return null
    const finishing = isActive
    const label = finishing ? t('recording.finishRecording') : t('recording.startRecording')
    const shortText = finishing ? t('recording.finish') : t('recording.record')
    const idleTooltip = spaceStarts ? t('recording.pressSpaceToStart') : label
    const tooltip = iconsOnly ? label : finishing ? t('recording.saveAndFinish') : idleTooltip
    const Icon = finishing ? CheckIcon : CircleIcon
    return (
      <Tooltip delayDuration={barTooltipDelayMs}>
        <TooltipTrigger asChild>
          <button
            type="button"
            aria-label={label}
            onClick={finishing ? onFinish : onToggleRecording}
            {...(finishing ? {} : { 'data-tour': 'recording-toggle' })}
            className={cn(
              'group/main relative inline-flex shrink-0 items-center gap-2 overflow-hidden rounded-full border border-border bg-card px-4 font-medium',
              docked ? 'h-10 text-sm [&_svg]:size-5' : 'h-11 text-base [&_svg]:size-6',
              focusRingClass,
            )}
          >
            <span
              aria-hidden="true"
              className={cn(
                'absolute inset-0 origin-left scale-x-0 transition-transform duration-150 group-hover/main:scale-x-100',
                finishing ? 'bg-status-success-subtle' : 'bg-status-error-subtle',
              )}
            />
            <Icon
              aria-hidden="true"
              className={cn(
                'relative',
                finishing ? 'text-status-success-foreground' : 'fill-current text-status-error-foreground',
              )}
            />
            {docked && <span className="relative">{shortText}</span>}
            {!docked && !compact && (
              <>
                <span className="relative sm:hidden">{shortText}</span>
                <span className="relative hidden sm:inline">{label}</span>
              </>
            )}
          </button>
        </TooltipTrigger>
        <TooltipContent side="bottom">{tooltip}</TooltipContent>
      </Tooltip>
    )
  }

  const moveHandle = () => {
    if (docked) return null
    if (!onNudgeModeChange || !onNudge) {
      return <GripVerticalIcon aria-hidden="true" className="size-5 shrink-0 text-muted-foreground" />
    }
    return (
      <NudgeHandle
        nudgeMode={nudgeMode}
        onNudgeModeChange={onNudgeModeChange}
        onNudge={onNudge}
        className="size-11 [&_svg]:size-5"
      />
    )
  }

  return (
    <div
      role="toolbar"
      aria-label={t('recording.controls')}
      data-tour="recording-controls"
      data-variant={variant}
      className={cn(
        'flex items-center gap-1',
        docked ? 'h-12' : 'rounded-2xl border border-border bg-card/95 px-3 py-2 shadow-lg backdrop-blur',
      )}
    >
      {moveHandle()}
      {docked && (
        <div className="h-7 w-16 shrink-0">
          <AudioVisualiser analyserNode={analyserNode} />
        </div>
      )}
      <div className="flex items-center gap-2 px-2" data-testid="recording-status">
        <span
          aria-hidden="true"
          className={cn(
            'size-2.5 rounded-full',
            recordingState === 'recording' ? 'animate-pulse bg-status-error-foreground' : 'bg-muted-foreground/50',
          )}
        />
        <span className="font-mono text-sm tabular-nums" data-testid="recording-elapsed">
          {formatDurationSeconds(elapsedSeconds)}
        </span>
      </div>
      <BarButton
        label={paused ? t('recording.resumeRecording') : t('recording.pauseRecording')}
        tooltip={paused ? t('recording.resume') : t('recording.pause')}
        pressed={paused}
        disabled={recordingState === 'idle'}
        onClick={onToggleRecording}
        className={iconButton}
      >
        {paused ? <PlayIcon aria-hidden="true" /> : <PauseIcon aria-hidden="true" />}
      </BarButton>
      <BarButton
        label={t('recording.discardRecording')}
        tooltip={t('recording.discard')}
        disabled={!isActive}
        onClick={onDiscard}
        className={iconButton}
        attributes={{ 'data-tour': 'recording-discard' }}
      >
        <Trash2Icon aria-hidden="true" />
      </BarButton>
      <BarButton
        label={t('session.addBookmark')}
        tooltip={t('session.addBookmark')}
        disabled={!isActive}
        onClick={onAddBookmark}
        className={iconButton}
      >
        <BookmarkPlusIcon aria-hidden="true" />
      </BarButton>
      {panelToggle(
        'notes',
        t('recording.showNotes'),
        t('recording.hideNotes'),
        NotebookPenIcon,
        sessionNotesNames
          ? { show: t('recording.showSessionNotes'), hide: t('recording.hideSessionNotes') }
          : undefined,
      )}
      {showSlidesToggle &&
        panelToggle('slides', t('recording.showSlides'), t('recording.hideSlides'), PresentationIcon)}
      {showCaptionsToggle &&
        panelToggle('captions', t('recording.showCaptions'), t('recording.hideCaptions'), CaptionsIcon)}
      <BarButton
        label={t('recording.recordingSettings')}
        tooltip={t('nav.settings')}
        onClick={onOpenSettings}
        className={iconButton}
      >
        <SettingsIcon aria-hidden="true" />
      </BarButton>
      {mainButton()}
    </div>
  )
}
