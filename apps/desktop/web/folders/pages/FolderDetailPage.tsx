import { useNavigate } from '@tanstack/react-router'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { isInstructor as isInstructorUser } from '../../core/auth/roles'
import { useAuthStore } from '../../core/auth/store/AuthStore'
import { createLogger } from '../../core/logger'
import type { Session } from '../../core/records'
import {
  archiveSession,
  copySessionId,
  invalidatePrefetchedSession,
  moveSessionToFolder,
  notesStatusesFromOrders,
  prefetchSessions,
  updateSession,
  type OrderForStatus,
  getUploadPresignedUrl,
} from '../../sessions'
import { grantFolderAccess, loadFolderAccess, revokeFolderAccess } from '../api/accessApi'
import type { FolderDetail } from '../api/folderRecords'
import { getFolder, listFolderSessions, unshareFolder } from '../api/foldersApi'
import { isSessionCurrent } from '../api/isSessionCurrent'
import { inviteStudents, searchCollaborators, searchStudents } from '../api/peopleApi'
import { CollaboratorsDialog } from '../components/CollaboratorsDialog'
import { ShareFolderDialog } from '../components/ShareFolderDialog'
import { grantThenShare } from '../sharing/grantThenShare'
import { ProNotesDialog, createProNotesOrder, quoteProNotesOrder, listOrders } from '../../proNotes'
import { deleteUpload, uploadSupplementary } from '../../uploads'
import { useFolderStore } from '../store/FolderStore'
import { FolderDetailView } from '../views/FolderDetailView'
import type { ReportOptions } from '../views/useBulkAction'
import { folderPageAccess } from './folderPageAccess'
import { mergeFolderUploads } from './folderUploads'

const log = createLogger('FolderDetailPage')

const isRecording = (mimeType: string) => mimeType.startsWith('audio/') || mimeType.startsWith('video/')

/** The folder held for one folder id: a folder of another id is never shown under this one. */
interface Loaded {
  folderId: string
  folder: FolderDetail
}

/** The page of one folder: loads it with its sessions' uploads and carries out every action of the view. */
export function FolderDetailPage({ folderId }: { folderId: string }) {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const user = useAuthStore((state) => state.user)
  const [loaded, setLoaded] = useState<Loaded | null>(null)
  const [loading, setLoading] = useState(true)
  const [loadFailed, setLoadFailed] = useState(false)
  const [orders, setOrders] = useState<OrderForStatus[]>([])
  const [proNotesSessionId, setProNotesSessionId] = useState<string | null>(null)
  const [shareOpen, setShareOpen] = useState(false)
  const [collaboratorsOpen, setCollaboratorsOpen] = useState(false)
  const sharedDuringDialog = useRef(false)
  const currentId = useRef(folderId)
  currentId.current = folderId
  const mounted = useRef(true)
  useEffect(() => {
    mounted.current = true
    return () => {
      mounted.current = false
    }
  }, [])

  const folder = loaded?.folderId === folderId ? loaded.folder : null

  const load = useCallback(async (id: string) => {
    const [detail, listed] = await Promise.all([getFolder(id), listFolderSessions(id)])
    const { folder: merged, missingSessionIds } = mergeFolderUploads(detail, listed)
    for (const sessionLocalId of missingSessionIds)
      log.warn('Folder session missing from the folder session list — uploads will render empty', {
        folderId: id,
        sessionLocalId,
      })
    if (!mounted.current || currentId.current !== id) return
    setLoaded({ folderId: id, folder: merged })
    setLoadFailed(false)
  }, [])

  /** A load of its own: the placeholder shows until it ends; a failure shows the error and its retry. */
  const loadShowingProgress = useCallback(
    async (id: string) => {
      setLoading(true)
      setLoadFailed(false)
      try {
        await load(id)
      } catch (error) {
        log.warn('Failed to load folder', error)
        if (mounted.current && currentId.current === id) setLoadFailed(true)
      } finally {
        if (mounted.current && currentId.current === id) setLoading(false)
      }
    },
    [load],
  )

  const reload = useCallback(() => load(folderId), [load, folderId])
  // After a change the server has stored: a failed reload says the list is stale, never that the
  // change failed (a retry would store it twice).
  const reloadAfterStored = async () => {
    try {
      await reload()
    } catch (error) {
      log.warn('Failed to refresh folder', error)
      toast.error(t('folder.refreshFailed'))
    }
  }

  useEffect(() => {
    void loadShowingProgress(folderId)
  }, [folderId, loadShowingProgress])

  useEffect(() => {
    listOrders().then(
      (found) => {
        if (mounted.current) setOrders(found)
      },
      () => {},
    )
  }, [])

  const displayedSessions = useMemo(() => {
    if (!folder) return []
    return folder.remoteIsShared ? folder.sessions.filter(isSessionCurrent) : folder.sessions
  }, [folder])

  useEffect(() => {
    if (displayedSessions.length === 0) return
    prefetchSessions(
      displayedSessions
        .slice(0, 5)
        .map((session) => session.remoteId ?? '')
        .filter((id) => id !== ''),
    )
  }, [displayedSessions])

  const isInstructor = isInstructorUser(user)
  const access = folderPageAccess(folder, isInstructor)
  const isShared = folder?.remoteIsShared ?? false
  const sharedBy = isShared ? (folder?.sharedBy ?? user?.name.fullName ?? '') : ''
  const noteStatuses = useMemo(() => notesStatusesFromOrders(orders), [orders])

  const updateSessions = (change: (sessions: Session[]) => Session[]) =>
    setLoaded((current) =>
      current && current.folderId === folderId
        ? { ...current, folder: { ...current.folder, sessions: change(current.folder.sessions) } }
        : current,
    )
  const dropSession = (id: string) => updateSessions((sessions) => sessions.filter((session) => session.localId !== id))

  // Each reports its own outcome and answers whether it happened, so a bulk action knows what stayed.
  const removeFromFolder = async (id: string) => {
    try {
      await moveSessionToFolder(id, null)
    } catch (error) {
      log.warn('Failed to remove session from folder', error)
      toast.error(t('toast.sessionRemoveFailed'))
      return false
    }
    dropSession(id)
    toast.success(t('toast.sessionRemoved'))
    return true
  }
  const archive = async (id: string, { reportFailure = true }: ReportOptions = {}) => {
    try {
      await archiveSession(id)
    } catch (error) {
      log.warn('Failed to archive session', error)
      if (reportFailure) toast.error(t('toast.sessionArchiveFailedShort'))
      return false
    }
    dropSession(id)
    toast.success(t('toast.sessionArchived'))
    return true
  }
  const rename = async (id: string, title: string) => {
    await updateSession({ remoteSessionId: id, title })
    updateSessions((sessions) => sessions.map((session) => (session.localId === id ? { ...session, title } : session)))
  }

  const proNotesSession = displayedSessions.find((session) => session.localId === proNotesSessionId)
  const proNotesRecording = proNotesSession?.uploads.find((upload) => isRecording(upload.mimeType))
  const organisation = user?.meta.orrisfieldAdmin ?? null

  const unshare = async () => {
    try {
      await unshareFolder(folderId)
      setShareOpen(false)
      setCollaboratorsOpen(false)
      await reload()
      toast.success(t('folder.unshare.successToast'))
    } catch (error) {
      log.warn('Failed to unshare folder', error)
      toast.error(t('folder.share.errorGeneric'))
    }
  }

  const toggleShare = (open: boolean) => {
    setShareOpen(open)
    if (open || !sharedDuringDialog.current) return
    sharedDuringDialog.current = false
    reload().catch((error: unknown) => log.warn('Failed to refresh folder', error))
    useFolderStore
      .getState()
      .refresh()
      .catch((error: unknown) => log.warn('Failed to refresh folders', error))
  }

  const showShareDialog = isInstructor && folder !== null && (isShared ? access.canRecord : access.isOwner)

  return (
    <>
      <FolderDetailView
        folderTitle={folder?.title ?? (loadFailed ? '' : t('common.loading'))}
        sessions={displayedSessions}
        loading={loading}
        loadError={loadFailed && folder === null}
        onRetry={() => void loadShowingProgress(folderId)}
        isInstructor={isInstructor}
        isReadOnly={access.isReadOnly}
        isOwner={access.isOwner}
        isShared={isShared}
        sharedBy={sharedBy}
        noteStatuses={noteStatuses}
        onNavigateHome={() => void navigate({ to: '/dashboard' })}
        onOpenSession={(sessionId) => void navigate({ to: '/session/$sessionId', params: { sessionId } })}
        onRemoveFromFolder={removeFromFolder}
        onArchiveSession={archive}
        onRenameSession={rename}
        onUploadSupplementary={async (sessionId, file, onProgress) => {
          const uploadId = await uploadSupplementary({ sessionId, file, onProgress })
          invalidatePrefetchedSession(sessionId)
          await reloadAfterStored()
          return uploadId
        }}
        onDeleteSupplementary={async (sessionId, uploadId) => {
          await deleteUpload(uploadId)
          invalidatePrefetchedSession(sessionId)
          await reloadAfterStored()
        }}
        onDownloadSupplementary={getUploadPresignedUrl}
        onCopySessionId={(sessionId) => void copySessionId(sessionId)}
        onRequestProNotes={setProNotesSessionId}
        onNavigateToInstructorPodium={() =>
          void navigate({ to: '/instructorpodium', search: { sharedfolder: folderId } })
        }
        onRecordLocally={
          access.canRecord
            ? () => void navigate({ to: '/record', search: { folderId, recover: undefined } })
            : undefined
        }
        onManageShare={access.manageShare ? () => setShareOpen(true) : undefined}
        onShareFolder={access.shareFolder ? () => setShareOpen(true) : undefined}
        onManageCollaborators={access.manageCollaborators ? () => setCollaboratorsOpen(true) : undefined}
        onUnshareFolder={access.unshareFolder ? unshare : undefined}
      />
      {proNotesSessionId !== null && (
        <ProNotesDialog
          open
          onOpenChange={(open) => {
            if (!open) setProNotesSessionId(null)
          }}
          sessionTitle={proNotesSession?.title ?? ''}
          duration={proNotesRecording?.duration ?? null}
          isOrganisationUser={organisation !== null}
          organisationTurnaroundHours={organisation?.services.summary_notes?.turnaround_time ?? null}
          onGetQuote={async (turnaround) => {
            if (!proNotesRecording) throw new Error('No recording')
            return quoteProNotesOrder(proNotesRecording.id, turnaround)
          }}
          onConfirmOrder={async (turnaround) => {
            if (!proNotesRecording) throw new Error('No recording')
            await createProNotesOrder(proNotesRecording.id, turnaround)
            toast.success(t('toast.proNotesOrdered'))
            setProNotesSessionId(null)
          }}
        />
      )}
      {showShareDialog && folder && (
        <ShareFolderDialog
          open={shareOpen}
          onToggleDialog={toggleShare}
          folderId={folderId}
          folderTitle={folder.title}
          onLoadAccess={(id) => loadFolderAccess(id, 'viewer')}
          onRevokeAccess={revokeFolderAccess}
          onSearch={searchStudents}
          onInviteStudents={inviteStudents}
          onGrantAccess={async (id, grants) => {
            const { response, sharedNow } = await grantThenShare(id, grants, { alreadyShared: folder.remoteIsShared })
            if (sharedNow) sharedDuringDialog.current = true
            return response
          }}
        />
      )}
      {isInstructor && access.isOwner && isShared && folder && (
        <CollaboratorsDialog
          open={collaboratorsOpen}
          onToggleDialog={setCollaboratorsOpen}
          folderId={folderId}
          folderTitle={folder.title}
          onLoadAccess={(id) => loadFolderAccess(id, 'author')}
          onGrantAccess={(id, grants) => grantFolderAccess(id, grants, 'author')}
          onRevokeAccess={revokeFolderAccess}
          onSearch={searchCollaborators}
        />
      )}
    </>
  )
}
