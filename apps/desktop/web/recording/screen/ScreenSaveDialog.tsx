import { SaveIcon } from 'lucide-react'
import { useId, type FormEvent } from 'react'
import { FormDialog, formatDurationSeconds, Input, Label } from '../../ui'
import type { SaveRecordingDialogProps } from '../save/SaveRecordingDialog'
import { SaveProgressBar } from '../save/SaveProgressBar'
import { acceptTitle, maxTitleLength } from '../view/titleRules'

/** The same inputs as the audio recording's save dialog; the texts and layout are the screen's own. */
export type ScreenSaveDialogProps = SaveRecordingDialogProps

/** Names the screen recording and shows its upload; it cannot be closed while saving. */
export function ScreenSaveDialog({
  open,
  onOpenChange,
  title,
  onTitleChange,
  elapsedSeconds,
  saving,
  progress,
  onSave,
}: ScreenSaveDialogProps) {
  const titleId = useId()
  const submit = (event: FormEvent) => {
    event.preventDefault()
    if (title.trim() === '' || saving) return
    onSave()
  }
  return (
    <FormDialog
      open={open}
      onOpenChange={onOpenChange}
      icon={SaveIcon}
      title="Save screen recording"
      description="Enter a title and save your recording."
      submitLabel="Save recording"
      cancelLabel="Cancel"
      submitDisabled={title.trim() === ''}
      loading={saving}
      loadingLabel="Saving…"
      dismissalLocked={saving}
      onSubmit={submit}
    >
      <div className="flex flex-col gap-2">
        <Label htmlFor={titleId}>Session title</Label>
        <Input
          id={titleId}
          value={title}
          maxLength={maxTitleLength}
          placeholder="Enter session title..."
          aria-label="Session title"
          autoFocus
          disabled={saving}
          onChange={(event) => onTitleChange(acceptTitle(title, event.target.value))}
        />
        <p className="text-xs text-muted-foreground">
          {title.length}/{maxTitleLength}
        </p>
      </div>
      <div className="flex items-center justify-between text-sm">
        <span className="font-medium">Duration</span>
        <span className="tabular-nums">{formatDurationSeconds(elapsedSeconds)}</span>
      </div>
      {saving && progress.total > 0 ? (
        <div className="flex flex-col gap-1">
          <SaveProgressBar progress={progress} />
          <p className="text-xs text-muted-foreground">
            Uploading part {progress.current} of {progress.total}
          </p>
        </div>
      ) : null}
    </FormDialog>
  )
}
