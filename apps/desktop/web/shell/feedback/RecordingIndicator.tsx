import { ArrowRightIcon, PauseIcon, PlayIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import type { ActiveRecordingState } from '../../core/stores'
import { RecordingDot } from '../../podium'
import { cn, focusRingClass, formatDuration } from '../../ui'

export interface RecordingIndicatorProps {
  recordingState: ActiveRecordingState
  elapsedSeconds: number
  title: string
  onNavigateToRecording: () => void
  onTogglePause: () => void
}

/** The pill of a recording that runs while the user is on another page. */
export function RecordingIndicator({
  recordingState,
  elapsedSeconds,
  title,
  onNavigateToRecording,
  onTogglePause,
}: RecordingIndicatorProps) {
  const { t } = useTranslation()
  const recording = recordingState === 'recording'
  const control = cn('flex items-center rounded-full p-1.5 hover:bg-background/40', focusRingClass)
  return (
    <div
      data-recording-indicator={recordingState}
      className={cn(
        'absolute bottom-4 left-[45%] z-[100] flex -translate-x-1/2 items-center gap-2 rounded-full border px-3 py-1.5 text-sm shadow-lg',
        recording
          ? 'border-status-error-border bg-status-error-subtle text-status-error-foreground'
          : 'border-status-warning-border bg-status-warning-subtle text-status-warning-foreground',
      )}
    >
      {recording && <RecordingDot />}
      <button
        type="button"
        onClick={onNavigateToRecording}
        className={cn('flex items-center gap-2 rounded-full px-1', focusRingClass)}
      >
        <span className="max-w-48 truncate font-medium">{title || t('recording.untitled')}</span>
        <span className="tabular-nums">{formatDuration(elapsedSeconds * 1000)}</span>
      </button>
      <button
        type="button"
        aria-label={recording ? t('recording.pauseRecording') : t('recording.resumeRecording')}
        aria-pressed={!recording}
        onClick={onTogglePause}
        className={control}
      >
        {recording ? (
          <PauseIcon aria-hidden="true" className="size-4" />
        ) : (
          <PlayIcon aria-hidden="true" className="size-4" />
        )}
      </button>
      <button
        type="button"
        aria-label={t('recording.goToRecording')}
        onClick={onNavigateToRecording}
        className={control}
      >
        <ArrowRightIcon aria-hidden="true" className="size-4" />
      </button>
    </div>
  )
}
