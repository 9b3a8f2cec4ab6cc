import { FolderPlusIcon, TriangleAlertIcon } from 'lucide-react'
import { useEffect, useId, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import type { Student } from '../../core/records'
import { cn, ConfirmDialog, FormDialog, Label, Switch } from '../../ui'
import type { InviteStudents, PeopleSearch } from '../api/peopleApi'
import { PeoplePicker } from '../people/PeoplePicker'
import {
  addUnknownPeople,
  appendPending,
  noPeople,
  selectedPeople,
  storePeople,
  type PendingGrant,
} from '../people/pendingGrants'
import { SelectedPeoplePanel } from '../people/SelectedPeoplePanel'
import { useSidePanelStage } from '../people/useSidePanelStage'
import { folderNameMaxLength, NameField } from './NameField'

const log = createLogger('CreateFolderDialog')

export type CreateFolderConfirmKind = 'dismiss' | 'untoggle'

export interface CreateFolderDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  /** Creates the folder with the trimmed name, the sharing switch and the people chosen; rejects on failure. */
  onConfirm: (name: string, shared: boolean, pendingGrants: PendingGrant[]) => Promise<void>
  submitLocked?: boolean
  dismissalLocked?: boolean
  isInstructor?: boolean
  defaultShared?: boolean
  onSearch?: PeopleSearch
  onInviteStudents?: InviteStudents
}

const confirmTexts = {
  dismiss: {
    title: 'folder.share.dismissTitle',
    warning: 'folder.share.dismissWarning',
    confirm: 'folder.share.dismissConfirm',
  },
  untoggle: {
    title: 'folder.share.unshareTitle',
    warning: 'folder.share.unshareWarning',
    confirm: 'folder.share.unshareConfirm',
  },
} as const

export function CreateFolderDialog({
  open,
  onOpenChange,
  onConfirm,
  submitLocked = false,
  dismissalLocked = false,
  isInstructor = false,
  defaultShared = false,
  onSearch,
  onInviteStudents,
}: CreateFolderDialogProps) {
  const { t } = useTranslation()
  const switchId = useId()
  const [name, setName] = useState('')
  const [submitting, setSubmitting] = useState(false)
  const [error, setError] = useState<string | null>(null)
  const [shared, setShared] = useState(defaultShared)
  const [pendingGrants, setPendingGrants] = useState<PendingGrant[]>([])
  const [people, setPeople] = useState(noPeople)
  const [bulkOpen, setBulkOpen] = useState(false)
  const [confirmKind, setConfirmKind] = useState<CreateFolderConfirmKind | null>(null)
  // Keeps the confirmation's texts while it animates closed.
  const lastConfirmKind = useRef<CreateFolderConfirmKind>('dismiss')
  if (confirmKind) lastConfirmKind.current = confirmKind
  const sharingOption = isInstructor && onSearch !== undefined
  const stage = useSidePanelStage(sharingOption && open && shared)

  useEffect(() => {
    if (open) setShared(defaultShared)
  }, [open, defaultShared])

  const discard = () => {
    setName('')
    setError(null)
    setShared(false)
    setPendingGrants([])
    setPeople(noPeople)
    setBulkOpen(false)
    setConfirmKind(null)
    onOpenChange(false)
  }

  const requestOpenChange = (next: boolean) => {
    if (next) onOpenChange(true)
    else if (shared && pendingGrants.length > 0) setConfirmKind('dismiss')
    else discard()
  }

  const onSwitch = (on: boolean) => {
    if (on || pendingGrants.length === 0) setShared(on)
    else setConfirmKind('untoggle')
  }

  const confirm = () => {
    if (confirmKind === 'dismiss') {
      discard()
      return
    }
    setShared(false)
    setPendingGrants([])
    setConfirmKind(null)
  }

  const submit = async () => {
    const trimmed = name.trim()
    if (trimmed === '') {
      setError(t('folder.folderNameRequired'))
      return
    }
    setError(null)
    setSubmitting(true)
    try {
      await onConfirm(trimmed, shared, pendingGrants)
      setName('')
      setShared(false)
      setPendingGrants([])
      setPeople(noPeople)
      onOpenChange(false)
      toast.success(t('toast.folderCreated'))
    } catch (reason) {
      log.warn('Failed to create folder', reason)
      setError(t('folder.createError'))
      toast.error(t('toast.folderCreateFailed'))
    } finally {
      setSubmitting(false)
    }
  }

  const onUsersResolved = (found: Student[]) => setPeople((known) => addUnknownPeople(known, found))
  const onStudentsAdded = (students: Student[]) => {
    setPeople((known) => storePeople(known, students))
    setPendingGrants((current) =>
      appendPending(
        current,
        students.map((student) => student.userId),
      ),
    )
  }
  const texts = confirmTexts[confirmKind ?? lastConfirmKind.current]

  return (
    <>
      <FormDialog
        open={open}
        onOpenChange={requestOpenChange}
        icon={FolderPlusIcon}
        title={t('folder.createTitle')}
        description={t('folder.createDescription')}
        onSubmit={(event) => {
          event.preventDefault()
          void submit()
        }}
        submitLabel={t('common.create')}
        submitDisabled={name.trim() === '' || submitLocked}
        loading={submitting}
        loadingLabel={t('common.creating')}
        dismissalLocked={dismissalLocked}
        contentAttributes={{ 'data-tour': 'folder-dialog' }}
        cancelAttributes={{ 'data-tour': 'folder-dialog-cancel' }}
        {...(sharingOption
          ? {
              sidePanelLayout: true,
              maxWidth: stage >= 2 ? 'sm:max-w-6xl' : 'sm:max-w-lg',
              sidePanel: (
                <SelectedPeoplePanel
                  users={selectedPeople(pendingGrants, people)}
                  onRemove={(userId) =>
                    setPendingGrants((current) => current.filter((grant) => grant.userId !== userId))
                  }
                  onStudentsAdded={onStudentsAdded}
                  onInvite={onInviteStudents}
                  bulkOpen={bulkOpen}
                  onBulkOpenChange={setBulkOpen}
                  expanded={stage >= 2}
                  contentVisible={stage === 3}
                />
              ),
            }
          : {})}
      >
        <NameField
          label={
            <>
              {t('folder.folderName')} ({t('folder.required')})
            </>
          }
          accessibleName={t('folder.folderName')}
          value={name}
          onChange={setName}
          maxLength={folderNameMaxLength}
          error={error}
          placeholder={t('folder.folderPlaceholder')}
        />
        {sharingOption && (
          <>
            <div className="flex items-center gap-3">
              <Switch id={switchId} checked={shared} onCheckedChange={onSwitch} />
              <Label htmlFor={switchId}>{t('folder.share.makeShareable')}</Label>
            </div>
            <div
              data-testid="folder-sharing-section"
              className={cn(
                'grid transition-[grid-template-rows] duration-300',
                stage >= 1 ? 'grid-rows-[1fr]' : 'grid-rows-[0fr]',
                stage >= 2 ? 'overflow-visible' : 'overflow-hidden',
              )}
            >
              <div className={cn('min-h-0', stage >= 2 ? 'overflow-visible' : 'overflow-hidden')}>
                {stage >= 1 && onSearch && (
                  <PeoplePicker
                    compact
                    mode="create"
                    pendingGrants={pendingGrants}
                    onPendingGrantsChange={setPendingGrants}
                    onUsersResolved={onUsersResolved}
                    onSearch={onSearch}
                    onInviteStudents={onInviteStudents}
                  />
                )}
              </div>
            </div>
          </>
        )}
      </FormDialog>
      <ConfirmDialog
        open={confirmKind !== null}
        onOpenChange={(next) => {
          if (!next) setConfirmKind(null)
        }}
        icon={TriangleAlertIcon}
        title={t(texts.title)}
        description={t(texts.warning)}
        confirmLabel={t(texts.confirm)}
        cancelLabel={t('folder.share.cancel')}
        confirmVariant="destructive"
        onConfirm={confirm}
      />
    </>
  )
}
