import { SaveIcon } from 'lucide-react'
import { useId, type FormEvent } from 'react'
import { FormDialog, Input, Label } from '../../ui'
import { acceptTitle, maxTitleLength } from '../view/titleRules'
import { SaveProgressBar } from './SaveProgressBar'
import { progressLine, spokenDuration, type SaveProgress } from './saveProgress'

export interface SaveRecordingDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  title: string
  onTitleChange: (title: string) => void
  elapsedSeconds: number
  saving: boolean
  progress: SaveProgress
  onSave: () => void
}

/** Names the recording and shows the upload while it runs; it cannot be closed meanwhile. */
export function SaveRecordingDialog({
  open,
  onOpenChange,
  title,
  onTitleChange,
  elapsedSeconds,
  saving,
  progress,
  onSave,
}: SaveRecordingDialogProps) {
  const titleId = useId()
  const countId = useId()
  const submit = (event: FormEvent) => {
    event.preventDefault()
    if (title.trim() === '' || saving) return
    onSave()
  }
  const line = progressLine(progress)

  return (
    <FormDialog
      open={open}
      onOpenChange={onOpenChange}
      icon={SaveIcon}
      title="Save Session"
      description={
        saving
          ? undefined
          : 'Please provide a title for your recording. It will be securely saved in your Talvane account.'
      }
      submitLabel="Save"
      cancelLabel="Cancel"
      submitDisabled={title.trim() === ''}
      loading={saving}
      loadingLabel="Uploading…"
      onSubmit={submit}
    >
      {saving ? (
        <div className="flex flex-col gap-2">
          <p className="text-sm">Your recording is uploading. Keep the app open for a moment.</p>
          <SaveProgressBar progress={progress} />
          {line && <p className="text-xs text-muted-foreground">{line}</p>}
        </div>
      ) : (
        <>
          <div className="flex items-center justify-between text-sm">
            <span className="font-medium">Duration</span>
            <span className="tabular-nums" data-testid="save-duration">
              {spokenDuration(elapsedSeconds)}
            </span>
          </div>
          <div className="flex flex-col gap-2">
            <Label htmlFor={titleId}>Title</Label>
            <Input
              id={titleId}
              value={title}
              maxLength={maxTitleLength}
              placeholder="New session"
              autoFocus
              aria-describedby={countId}
              onChange={(event) => onTitleChange(acceptTitle(title, event.target.value))}
            />
            <p id={countId} className="text-xs text-muted-foreground">
              {title.length} / {maxTitleLength} characters
            </p>
          </div>
        </>
      )}
    </FormDialog>
  )
}
