import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import type { InviteStudents, PeopleSearch } from '../api/peopleApi'
import { PeoplePicker } from '../people/PeoplePicker'
import { SelectedPeoplePanel } from '../people/SelectedPeoplePanel'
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
      onOpenChange={editor.onOpenChange}
      title={t('folder.share.dialogTitle')}
      folderTitle={props.folderTitle}
      stage={editor.stage}
      saving={editor.saving}
      submitDisabled={!editor.dirty || editor.loadingAccess}
      onSave={() => void editor.save()}
      sidePanel={
        <SelectedPeoplePanel
          users={editor.selectedPeople}
          onRemove={editor.onRemove}
          onStudentsAdded={editor.onStudentsAdded}
          onInvite={props.onInviteStudents}
          bulkOpen={editor.bulkOpen}
          onBulkOpenChange={editor.setBulkOpen}
          expanded={editor.stage >= 2}
          contentVisible={editor.stage === 3}
        />
      }
    >
      <PeoplePicker
        mode="manage"
        pendingGrants={editor.pendingGrants}
        onPendingGrantsChange={editor.onPendingGrantsChange}
        existingGrants={editor.existingGrants}
        errorUserIds={editor.errorUserIds}
        onUsersResolved={editor.onUsersResolved}
        onSearch={props.onSearch}
        onInviteStudents={props.onInviteStudents}
      />
    </AccessDialogFrame>
  )
}
