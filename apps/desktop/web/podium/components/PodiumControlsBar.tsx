import { PauseIcon, PlayIcon, Trash2Icon } from 'lucide-react'
import type { RefObject } from 'react'
import { useTranslation } from 'react-i18next'
import { Button, cn } from '../../ui'
import { InstructorStopwatch, type InstructorStopwatchHandle } from './InstructorStopwatch'
import { RecordingDot } from './RecordingDot'

export interface PodiumControlsBarProps {
  hasRecording: boolean
  isRecording: boolean
  busy: boolean
  maxTimeReached: boolean
  maxSeconds: number
  stopwatchRef: RefObject<InstructorStopwatchHandle | null>
  onTogglePause: () => void
  onDelete: () => void
  onMaxTimeReached: (elapsedMs: number) => void
}

/** Pause or resume, the recording clock and delete. */
export function PodiumControlsBar(props: PodiumControlsBarProps) {
  const { t } = useTranslation()
  const { hasRecording, isRecording, busy, maxTimeReached } = props
  // Past the limit the resume button stays pressable, so that pressing it says why it refuses.
  const resumeBlocked = hasRecording && !isRecording && maxTimeReached
  const pauseLabel = isRecording
    ? t('recording.pauseRecording')
    : resumeBlocked
      ? t('podium.errors.maxTimeReachedResumeBlocked')
      : t('recording.resumeRecording')
  return (
    <header className="flex items-center justify-center gap-3 py-2">
      {hasRecording && (
        <Button
          variant="ghost"
          size="icon"
          aria-label={pauseLabel}
          aria-disabled={resumeBlocked || undefined}
          className={cn(resumeBlocked && 'opacity-50')}
          disabled={busy}
          onClick={props.onTogglePause}
        >
          {isRecording ? <PauseIcon aria-hidden="true" /> : <PlayIcon aria-hidden="true" />}
        </Button>
      )}
      <div className="flex items-center gap-2 rounded-lg border border-border px-3 py-1.5">
        {hasRecording &&
          (isRecording ? <RecordingDot /> : <PauseIcon aria-hidden="true" className="size-3 text-muted-foreground" />)}
        <InstructorStopwatch
          ref={props.stopwatchRef}
          maxSeconds={props.maxSeconds}
          onMaxTimeReached={props.onMaxTimeReached}
        />
      </div>
      {hasRecording && (
        <Button
          variant="ghost"
          size="icon"
          aria-label={t('podium.actions.deleteRecording')}
          aria-haspopup="dialog"
          disabled={busy}
          onClick={props.onDelete}
        >
          <Trash2Icon aria-hidden="true" />
        </Button>
      )}
    </header>
  )
}
