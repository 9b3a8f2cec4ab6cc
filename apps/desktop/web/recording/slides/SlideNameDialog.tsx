import { PresentationIcon } from 'lucide-react'
import { useEffect, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { maxSlideFileBytes } from '../../uploads'
import { FormDialog, Input, Label } from '../../ui'
import { formatMegabytes, renamedSlideFile, splitFileName } from './slideNames'

export interface SlideNameDialogProps {
  /** The file chosen in the picker; null keeps the dialog closed. */
  file: File | null
  onCancel: () => void
  onAdd: (file: File) => void
}

/** Names a chosen slide file before it is shown and attached; warns about a large one. */
export function SlideNameDialog({ file, onCancel, onAdd }: SlideNameDialogProps) {
  const { t } = useTranslation()
  const parts = splitFileName(file?.name ?? '')
  const [stem, setStem] = useState(parts.stem)
  useEffect(() => setStem(splitFileName(file?.name ?? '').stem), [file])

  return (
    <FormDialog
      open={file !== null}
      onOpenChange={(open) => {
        if (!open) onCancel()
      }}
      icon={PresentationIcon}
      title={t('recording.slidesUploadTitle')}
      description={file ? formatMegabytes(file.size) : undefined}
      submitLabel={t('recording.slidesAddButton')}
      cancelLabel={t('common.cancel')}
      onSubmit={(event) => {
        event.preventDefault()
        if (file) onAdd(renamedSlideFile(file, stem))
      }}
    >
      <div className="flex flex-col gap-2">
        <Label htmlFor="slide-display-name">{t('recording.slidesNameLabel')}</Label>
        <div className="flex items-center gap-2">
          <Input id="slide-display-name" autoFocus value={stem} onChange={(event) => setStem(event.target.value)} />
          {parts.extension && <span className="shrink-0 text-sm text-muted-foreground">{parts.extension}</span>}
        </div>
      </div>
      {file && file.size > maxSlideFileBytes && (
        <p
          role="alert"
          className="rounded-md bg-status-warning-subtle px-3 py-2 text-sm text-status-warning-foreground"
        >
          {t('recording.slidesSizeWarning', {
            size: formatMegabytes(file.size),
            max: formatMegabytes(maxSlideFileBytes),
          })}
        </p>
      )}
    </FormDialog>
  )
}
