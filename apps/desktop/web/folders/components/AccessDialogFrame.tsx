import { UsersIcon } from 'lucide-react'
import type { ReactNode } from 'react'
import { FormDialog } from '../../ui'
import { useTranslation } from 'react-i18next'
import type { InviteStudents, PeopleSearch } from '../api/peopleApi'
import { PeoplePicker } from '../people/PeoplePicker'
import { SelectedPeoplePanel } from '../people/SelectedPeoplePanel'
import type { useAccessEditor } from '../sharing/useAccessEditor'

export interface AccessDialogFrameProps {
  open: boolean
  editor: ReturnType<typeof useAccessEditor>
  title: string
  folderTitle: string
  onSearch: PeopleSearch
  /** When given, people can be invited one by one and from a spreadsheet. */
  onInviteStudents?: InviteStudents
  noun: 'user' | 'instructor'
  /** Text above the picker. */
  explanation?: ReactNode
}

/** The form, picker and side panel that the share and collaborators dialogs both draw. */
export function AccessDialogFrame({
  open,
  editor,
  title,
  folderTitle,
  onSearch,
  onInviteStudents,
  noun,
  explanation,
}: AccessDialogFrameProps) {
  const { t } = useTranslation()
  return (
    <FormDialog
      open={open}
      onOpenChange={editor.onOpenChange}
      icon={UsersIcon}
      title={title}
      description={folderTitle}
      onSubmit={(event) => {
        event.preventDefault()
        void editor.save()
      }}
      submitLabel={t('folder.share.save')}
      cancelLabel={t('folder.share.cancel')}
      submitDisabled={!editor.dirty || editor.loadingAccess}
      loading={editor.saving}
      loadingLabel={t('common.saving')}
      sidePanelLayout
      maxWidth={editor.stage >= 2 ? 'sm:max-w-6xl' : 'sm:max-w-lg'}
      sidePanel={
        <SelectedPeoplePanel
          users={editor.selectedPeople}
          onRemove={editor.onRemove}
          onStudentsAdded={editor.onStudentsAdded}
          onInvite={onInviteStudents}
          bulkOpen={editor.bulkOpen}
          onBulkOpenChange={editor.setBulkOpen}
          expanded={editor.stage >= 2}
          contentVisible={editor.stage === 3}
          noun={noun}
        />
      }
    >
      {explanation}
      <PeoplePicker
        mode="manage"
        pendingGrants={editor.pendingGrants}
        onPendingGrantsChange={editor.onPendingGrantsChange}
        existingGrants={editor.existingGrants}
        errorUserIds={editor.errorUserIds}
        onUsersResolved={editor.onUsersResolved}
        onSearch={onSearch}
        onInviteStudents={onInviteStudents}
      />
    </FormDialog>
  )
}
