import { UsersIcon } from 'lucide-react'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { FormDialog } from '../../ui'
import type { SidePanelStage } from '../people/useSidePanelStage'

export interface AccessDialogFrameProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  title: string
  folderTitle: string
  stage: SidePanelStage
  saving: boolean
  submitDisabled: boolean
  onSave: () => void
  sidePanel: ReactNode
  children: ReactNode
}

/** The form and side panel that the share and collaborators dialogs both draw. */
export function AccessDialogFrame({
  open,
  onOpenChange,
  title,
  folderTitle,
  stage,
  saving,
  submitDisabled,
  onSave,
  sidePanel,
  children,
}: AccessDialogFrameProps) {
  const { t } = useTranslation()
  return (
    <FormDialog
      open={open}
      onOpenChange={onOpenChange}
      icon={UsersIcon}
      title={title}
      description={folderTitle}
      onSubmit={(event) => {
        event.preventDefault()
        onSave()
      }}
      submitLabel={t('folder.share.save')}
      cancelLabel={t('folder.share.cancel')}
      submitDisabled={submitDisabled}
      loading={saving}
      loadingLabel={t('common.saving')}
      sidePanelLayout
      maxWidth={stage >= 2 ? 'sm:max-w-6xl' : 'sm:max-w-lg'}
      sidePanel={sidePanel}
    >
      {children}
    </FormDialog>
  )
}
