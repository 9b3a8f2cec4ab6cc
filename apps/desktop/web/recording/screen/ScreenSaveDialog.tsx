import { SaveIcon } from 'lucide-react'
import { useId, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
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
  const { t } = useTranslation()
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
      title={t('recording.saveScreenTitle')}
      description={t('recording.saveScreenDescription')}
      submitLabel={t('recording.saveRecording')}
      cancelLabel={t('common.cancel')}
      submitDisabled={title.trim() === ''}
      loading={saving}
      loadingLabel={t('common.savingProgress')}
      dismissalLocked={saving}
      onSubmit={submit}
    >
      <div className="flex flex-col gap-2">
        <Label htmlFor={titleId}>{t('recording.sessionTitleLabel')}</Label>
        <Input
          id={titleId}
          value={title}
          maxLength={maxTitleLength}
          placeholder={t('recording.sessionTitlePlaceholder')}
          aria-label={t('recording.sessionTitleLabel')}
          autoFocus
          disabled={saving}
          onChange={(event) => onTitleChange(acceptTitle(title, event.target.value))}
        />
        <p className="text-xs text-muted-foreground">
          {title.length}/{maxTitleLength}
        </p>
      </div>
      <div className="flex items-center justify-between text-sm">
        <span className="font-medium">{t('session.duration')}</span>
        <span className="tabular-nums">{formatDurationSeconds(elapsedSeconds)}</span>
      </div>
      {saving && progress.total > 0 ? (
        <div className="flex flex-col gap-1">
          <SaveProgressBar progress={progress} />
          <p className="text-xs text-muted-foreground">
            {t('recording.uploadingPart', { current: progress.current, total: progress.total })}
          </p>
        </div>
      ) : null}
    </FormDialog>
  )
}
