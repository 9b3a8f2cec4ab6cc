import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import type { PeopleSearch } from '../api/peopleApi'
import { useAccessEditor, type AccessDialogProps } from '../sharing/useAccessEditor'
import { AccessDialogFrame } from './AccessDialogFrame'

const log = createLogger('CollaboratorsDialog')

export interface CollaboratorsDialogProps extends AccessDialogProps {
  onSearch: PeopleSearch
}

/** Who may co-manage a shared folder (the author role); no invitations here. */
export function CollaboratorsDialog(props: CollaboratorsDialogProps) {
  const { t } = useTranslation()
  const editor = useAccessEditor(props, {
    log,
    loadFailure: 'Failed to load folder collaborator list',
    saveFailure: 'Failed to update folder collaborators',
    refusedKey: 'folder.collaborators.errorValidation',
    successKey: 'folder.collaborators.updatedToast',
    // The next Save sends the same grants and revocations again; those done answer as success.
    reloadAfterPartialFailure: false,
  })
  return (
    <AccessDialogFrame
      open={props.open}
      editor={editor}
      title={t('folder.collaborators.dialogTitle')}
      folderTitle={props.folderTitle}
      onSearch={props.onSearch}
      noun="instructor"
      explanation={<p className="text-sm text-muted-foreground">{t('folder.collaborators.explanation')}</p>}
    />
  )
}
