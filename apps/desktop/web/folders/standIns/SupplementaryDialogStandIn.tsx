import { useTranslation } from 'react-i18next'
import type { UploadSummary } from '../../core/records'
import { ConfirmDialog } from '../../ui'

export interface SupplementaryDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  sessionId: string
  sessionTitle: string
  existingUploads: UploadSummary[]
  onUpload: (sessionId: string, file: File, onProgress: (done: number, total: number) => void) => Promise<string>
  onDelete: (sessionId: string, uploadId: string) => Promise<void>
  onDownload: (uploadId: string) => Promise<string>
}

/**
 * STAND-IN until the uploads front end lands: a plain dialog naming the session, with the
 * props of the real supplementary-files dialog so that the lists already pass everything.
 */
export function SupplementaryDialogStandIn({ open, onOpenChange, sessionTitle }: SupplementaryDialogProps) {
  const { t } = useTranslation()
  return (
    <ConfirmDialog
      open={open}
      onOpenChange={onOpenChange}
      title={t('supplementary.title')}
      description={sessionTitle}
      cancelLabel={t('common.close')}
      contentAttributes={{ 'data-stand-in': 'SupplementaryDialog' }}
    />
  )
}
