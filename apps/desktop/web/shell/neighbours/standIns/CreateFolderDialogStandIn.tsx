import { useTranslation } from 'react-i18next'
import { Dialog, DialogContent, DialogDescription, DialogTitle } from '../../../ui'

export interface CreateFolderDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  onConfirm: (name: string) => Promise<unknown>
  submitLocked?: boolean
  dismissalLocked?: boolean
}

/**
 * STAND-IN for the create-folder dialog, until the folders subsystem lands: it opens and
 * closes like the real one and creates nothing.
 */
export function CreateFolderDialogStandIn({ open, onOpenChange, dismissalLocked = false }: CreateFolderDialogProps) {
  const { t } = useTranslation()
  return (
    <Dialog open={open} onOpenChange={(next) => (dismissalLocked && !next ? undefined : onOpenChange(next))}>
      <DialogContent data-stand-in="CreateFolderDialog" data-tour="folder-dialog" showCloseButton={!dismissalLocked}>
        <DialogTitle>{t('nav.newFolder')}</DialogTitle>
        <DialogDescription>Folders are not built yet.</DialogDescription>
      </DialogContent>
    </Dialog>
  )
}

/** STAND-IN for the folder store's `createFolder`: there is nowhere to create a folder yet. */
export function createFolderStandIn(_title: string, _isShared = false): Promise<never> {
  return Promise.reject(new Error('Folders are not built yet'))
}
