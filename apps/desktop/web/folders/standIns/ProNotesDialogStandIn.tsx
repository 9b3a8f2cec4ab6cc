import { useTranslation } from 'react-i18next'
import { ConfirmDialog } from '../../ui'

export interface ProNotesQuote {
  totalAmount: number
  unitAmount?: number
  currency: string
}

export interface ProNotesDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  sessionTitle: string
  duration: number | null
  isOrganisationUser: boolean
  organisationTurnaroundHours: number | null
  onGetQuote: (turnaround: '24hours' | '48hours') => Promise<ProNotesQuote>
  onConfirmOrder: () => void
}

/** STAND-IN until the professional-notes dialog lands: names the session, orders nothing. */
export function ProNotesDialogStandIn({ open, onOpenChange, sessionTitle }: ProNotesDialogProps) {
  const { t } = useTranslation()
  return (
    <ConfirmDialog
      open={open}
      onOpenChange={onOpenChange}
      title={t('proNotes.orderTitle')}
      description={sessionTitle}
      cancelLabel={t('common.close')}
      contentAttributes={{ 'data-stand-in': 'ProNotesDialog' }}
    />
  )
}
