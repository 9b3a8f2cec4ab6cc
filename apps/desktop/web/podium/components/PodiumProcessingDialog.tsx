import { useTranslation } from 'react-i18next'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../ui'

export interface PodiumProcessingDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  onGoHome: () => void
}

/** The notice after a recording is ended: the podium is uploading it. */
export function PodiumProcessingDialog({ open, onOpenChange, onGoHome }: PodiumProcessingDialogProps) {
  const { t } = useTranslation()
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{t('podium.processingDialog.title')}</DialogTitle>
          <DialogDescription>{t('podium.processingDialog.body')}</DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <Button onClick={onGoHome}>{t('nav.goToDashboard')}</Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
