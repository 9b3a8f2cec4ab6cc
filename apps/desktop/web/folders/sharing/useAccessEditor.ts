import { useCallback, useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import type { Logger } from '../../core/logger'
import type { FolderAccessGrant, FolderAccessList, Student } from '../../core/records'
import {
  accessChange,
  addUnknownPeople,
  appendPending,
  noPeople,
  pendingAfterLoad,
  pendingAfterPartialFailure,
  selectedPeople,
  storePeople,
  type PendingGrant,
} from '../people/pendingGrants'
import { useSidePanelStage } from '../people/useSidePanelStage'
import {
  hasFailures,
  isArchivedFolderError,
  saveAccessChange,
  type GrantAccess,
  type RevokeAccess,
} from './saveAccessChange'

export interface AccessDialogProps {
  open: boolean
  onToggleDialog: (open: boolean) => void
  folderId: string
  folderTitle: string
  onLoadAccess: (folderId: string) => Promise<FolderAccessList>
  onGrantAccess: GrantAccess
  onRevokeAccess: RevokeAccess
}

export interface AccessEditorTexts {
  log: Logger
  loadFailure: string
  saveFailure: string
  refusedKey: 'folder.share.errorValidation' | 'folder.collaborators.errorValidation'
  successKey: 'folder.share.updatedToast' | 'folder.collaborators.updatedToast'
  /** Reload the grants after a save that partly failed (the share dialog does, the collaborators dialog does not). */
  reloadAfterPartialFailure: boolean
}

const noErrors: ReadonlySet<string> = new Set()

function peopleOf(grants: readonly FolderAccessGrant[]): Student[] {
  return grants.map(({ userId, firstName, lastName, email }) => ({ userId, firstName, lastName, email }))
}

/**
 * What the share and collaborators dialogs have in common: the grants loaded on opening,
 * the edited pending set, and the save that turns the difference into one grant call and
 * parallel revocations.
 */
export function useAccessEditor(
  { open, onToggleDialog, folderId, onLoadAccess, onGrantAccess, onRevokeAccess }: AccessDialogProps,
  texts: AccessEditorTexts,
) {
  const { t } = useTranslation()
  const [existingGrants, setExistingGrants] = useState<FolderAccessGrant[]>([])
  const [pendingGrants, setPendingGrants] = useState<PendingGrant[]>([])
  const [errorUserIds, setErrorUserIds] = useState<ReadonlySet<string>>(noErrors)
  const [saving, setSaving] = useState(false)
  const [loadingAccess, setLoadingAccess] = useState(false)
  const [people, setPeople] = useState(noPeople)
  const [bulkOpen, setBulkOpen] = useState(false)
  const stage = useSidePanelStage(open)
  // Moves on at every opening, closing and change of folder: a load begun before answers into nothing.
  const loadRound = useRef(0)
  const textsRef = useRef(texts)
  textsRef.current = texts
  const loadRef = useRef(onLoadAccess)
  loadRef.current = onLoadAccess

  const clear = useCallback(() => {
    setExistingGrants([])
    setPendingGrants([])
    setErrorUserIds(noErrors)
    setPeople(noPeople)
    setBulkOpen(false)
  }, [])

  useEffect(() => {
    const round = ++loadRound.current
    if (!open) {
      clear()
      setLoadingAccess(false)
      return
    }
    setLoadingAccess(true)
    setErrorUserIds(noErrors)
    loadRef
      .current(folderId)
      .then(({ grants }) => {
        if (round !== loadRound.current) return
        setExistingGrants(grants)
        // People added while the grants loaded stay added.
        setPendingGrants((addedMeanwhile) => pendingAfterLoad(grants, addedMeanwhile))
        setPeople((known) => storePeople(known, peopleOf(grants)))
      })
      .catch((error: unknown) => {
        if (round !== loadRound.current) return
        textsRef.current.log.warn(textsRef.current.loadFailure, error)
        toast.error(t('folder.share.errorGeneric'))
      })
      .finally(() => {
        if (round === loadRound.current) setLoadingAccess(false)
      })
  }, [open, folderId, clear, t])

  const change = accessChange(existingGrants, pendingGrants)
  const dirty = change.toGrant.length > 0 || change.toRevoke.length > 0

  const close = () => {
    clear()
    onToggleDialog(false)
  }

  const save = async () => {
    if (!dirty) {
      close()
      return
    }
    const { log, saveFailure, refusedKey, successKey, reloadAfterPartialFailure } = textsRef.current
    setSaving(true)
    setErrorUserIds(noErrors)
    try {
      const outcome = await saveAccessChange(folderId, change, onGrantAccess, onRevokeAccess)
      if (!hasFailures(outcome)) {
        toast.success(t(successKey))
        close()
        return
      }
      setErrorUserIds(new Set([...outcome.serverFailed, ...outcome.refused]))
      // After a failed share the grants stay as they were, so that Save tries the share again.
      if (reloadAfterPartialFailure && !outcome.sharingNotSaved) {
        try {
          const { grants } = await onLoadAccess(folderId)
          setExistingGrants(grants)
          setPeople((known) => storePeople(known, peopleOf(grants)))
          setPendingGrants(pendingAfterPartialFailure(grants, change))
        } catch (error) {
          log.warn('Failed to refresh folder access after a partial failure', error)
        }
      }
      if (outcome.sharingNotSaved) toast.error(t('folder.share.sharingNotSaved'))
      else if (outcome.refused.size === 0) toast.error(t('folder.share.errorServer'))
      else if (outcome.serverFailed.size === 0) toast.error(t(refusedKey))
      else toast.error(t('folder.share.errorGeneric'))
    } catch (error) {
      log.warn(saveFailure, error)
      toast.error(t(isArchivedFolderError(error) ? 'folder.share.archivedError' : 'folder.share.errorGeneric'))
    } finally {
      setSaving(false)
    }
  }

  return {
    pendingGrants,
    existingGrants,
    errorUserIds,
    saving,
    loadingAccess,
    dirty,
    stage,
    bulkOpen,
    setBulkOpen,
    selectedPeople: selectedPeople(pendingGrants, people),
    onPendingGrantsChange: setPendingGrants,
    onUsersResolved: (found: Student[]) => setPeople((known) => addUnknownPeople(known, found)),
    onRemove: (userId: string) => setPendingGrants((current) => current.filter((grant) => grant.userId !== userId)),
    onStudentsAdded: (students: Student[]) => {
      setPeople((known) => storePeople(known, students))
      setPendingGrants((current) =>
        appendPending(
          current,
          students.map((student) => student.userId),
        ),
      )
    },
    onOpenChange: (next: boolean) => (next ? onToggleDialog(true) : close()),
    save,
  }
}
