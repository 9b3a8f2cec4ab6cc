import { SaveIcon } from 'lucide-react'
import { useId, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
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
  const { t } = useTranslation()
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
      title={t('recording.saveSessionTitle')}
      description={saving ? undefined : t('recording.saveSessionDescription')}
      submitLabel={t('common.save')}
      cancelLabel={t('common.cancel')}
      submitDisabled={title.trim() === ''}
      loading={saving}
      loadingLabel={t('common.uploadingProgress')}
      onSubmit={submit}
    >
      {saving ? (
        <div className="flex flex-col gap-2">
          <p className="text-sm">{t('recording.uploadingKeepOpen')}</p>
          <SaveProgressBar progress={progress} />
          {line && <p className="text-xs text-muted-foreground">{line}</p>}
        </div>
      ) : (
        <>
          <div className="flex items-center justify-between text-sm">
            <span className="font-medium">{t('session.duration')}</span>
            <span className="tabular-nums" data-testid="save-duration">
              {spokenDuration(elapsedSeconds)}
            </span>
          </div>
          <div className="flex flex-col gap-2">
            <Label htmlFor={titleId}>{t('session.sessionTitle')}</Label>
            <Input
              id={titleId}
              value={title}
              maxLength={maxTitleLength}
              placeholder={t('dashboard.newSession')}
              autoFocus
              aria-describedby={countId}
              onChange={(event) => onTitleChange(acceptTitle(title, event.target.value))}
            />
            <p id={countId} className="text-xs text-muted-foreground">
              {t('common.charactersUsed', { count: title.length, max: maxTitleLength })}
            </p>
          </div>
        </>
      )}
    </FormDialog>
  )
}
