import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import type { InviteStudents, PeopleSearch } from '../api/peopleApi'
import { useAccessEditor, type AccessDialogProps } from '../sharing/useAccessEditor'
import { AccessDialogFrame } from './AccessDialogFrame'

const log = createLogger('ShareFolderDialog')

export interface ShareFolderDialogProps extends AccessDialogProps {
  onSearch: PeopleSearch
  onInviteStudents: InviteStudents
}

/** Who may view a folder: the loaded grants, edited, saved as one grant call and parallel revocations. */
export function ShareFolderDialog(props: ShareFolderDialogProps) {
  const { t } = useTranslation()
  const editor = useAccessEditor(props, {
    log,
    loadFailure: 'Failed to load folder access list',
    saveFailure: 'Failed to update folder sharing',
    refusedKey: 'folder.share.errorValidation',
    successKey: 'folder.share.updatedToast',
    reloadAfterPartialFailure: true,
  })
  return (
    <AccessDialogFrame
      open={props.open}
      editor={editor}
      title={t('folder.share.dialogTitle')}
      folderTitle={props.folderTitle}
      onSearch={props.onSearch}
      onInviteStudents={props.onInviteStudents}
      noun="user"
    />
  )
}
