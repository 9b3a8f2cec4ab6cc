import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import type { PeopleSearch } from '../api/peopleApi'
import { PeoplePicker } from '../people/PeoplePicker'
import { SelectedPeoplePanel } from '../people/SelectedPeoplePanel'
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
      onOpenChange={editor.onOpenChange}
      title={t('folder.collaborators.dialogTitle')}
      folderTitle={props.folderTitle}
      stage={editor.stage}
      saving={editor.saving}
      submitDisabled={!editor.dirty || editor.loadingAccess}
      onSave={() => void editor.save()}
      sidePanel={
        <SelectedPeoplePanel
          users={editor.selectedPeople}
          onRemove={editor.onRemove}
          expanded={editor.stage >= 2}
          contentVisible={editor.stage === 3}
          noun="instructor"
        />
      }
    >
      <p className="text-sm text-muted-foreground">{t('folder.collaborators.explanation')}</p>
      <PeoplePicker
        mode="manage"
        pendingGrants={editor.pendingGrants}
        onPendingGrantsChange={editor.onPendingGrantsChange}
        existingGrants={editor.existingGrants}
        errorUserIds={editor.errorUserIds}
        onUsersResolved={editor.onUsersResolved}
        onSearch={props.onSearch}
      />
    </AccessDialogFrame>
  )
}
