import { Trash2Icon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { ConfirmDialog } from '../../ui'

export interface DiscardRecordingDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  onConfirm: () => void
  /** While the onboarding tour runs, only the dialog's buttons close it. */
  saveLocked?: boolean
  discarding?: boolean
}

export function DiscardRecordingDialog({
  open,
  onOpenChange,
  onConfirm,
  saveLocked = false,
  discarding = false,
}: DiscardRecordingDialogProps) {
  const { t } = useTranslation()
  return (
    <ConfirmDialog
      open={open}
      onOpenChange={onOpenChange}
      icon={Trash2Icon}
      title={t('recording.discardConfirmTitle')}
      description={t('recording.discardConfirmDescription')}
      confirmLabel={t('recording.discardConfirmButton')}
      confirmVariant="destructive"
      onConfirm={onConfirm}
      loading={discarding}
      dismissalLocked={saveLocked}
      contentAttributes={{ 'data-tour': 'discard-confirm-dialog' }}
      confirmAttributes={{ 'data-tour': 'discard-confirm-button', 'data-testid': 'discard-confirm' }}
    />
  )
}
