import { useNavigate } from '@tanstack/react-router'
import { useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { tourCloseFolderDialogEvent } from '../../account'
import { isInstructor as userIsInstructor, isNoteTaker, useAuthStore } from '../../core/auth'
import { createLogger } from '../../core/logger'
import { useDashboardSearchStore, useOnboardingStore, useSearchHistoryStore } from '../../core/stores'
import {
  ShareFolderDialog,
  archiveFolder,
  grantFolderAccess,
  inviteStudents,
  loadFolderAccess,
  revokeFolderAccess,
  searchStudents,
  updateFolder,
  useFolderStore,
  useFolderSync,
  useOwnFolders,
  useSharedFolders,
} from '../../folders'
import { getUploadPresignedUrl, useSearchedSessions, useSessionStore, useSessionSync } from '../../sessions'
import { ConfirmDialog } from '../../ui'
import { DashboardHome } from '../home/DashboardHome'
import { ActivePodiumSessionBanner, stopPodiumRecording } from '../../podium'
import { grantResultToastKey } from './grantResultToast'
import { useProNotesDialog } from './ProNotesWiring'
import { useSessionActions } from './sessionActions'
import { useStoreSessionsPage } from './useStoreSessionsPage'
import { useActivePodiumSession } from './useActivePodiumSession'
import { usePrefetchFirstSessions } from './usePrefetchFirstSessions'
import { useNoteStatuses } from './useNoteStatuses'

const log = createLogger('DashboardPage')
const historyScope = 'dashboard-sessions'

function remoteFolderId(folderId: string): string {
  const folder = useFolderStore.getState().folders.find((candidate) => candidate.localId === folderId)
  return folder?.remoteId ?? folderId
}

export function DashboardPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const user = useAuthStore((state) => state.user)
  const noteTaker = isNoteTaker(user)
  const instructor = userIsInstructor(user)

  useSessionSync(noteTaker)
  useFolderSync({ skip: noteTaker })
  const list = useStoreSessionsPage()
  const { sessions, pagination, syncState } = list
  const perPage = useSessionStore((state) => state.perPage)
  const own = useOwnFolders()
  const shared = useSharedFolders()
  const query = useDashboardSearchStore((state) => state.query)
  const setQuery = useDashboardSearchStore((state) => state.setQuery)
  const history = useSearchHistoryStore((state) => state.history[historyScope]) ?? []
  const tourRunning = useOnboardingStore((state) => state.running)
  // The tour's clean-up for the open folder dialog, withdrawn when the dialog closes.
  const withdrawFolderCleanup = useRef<(() => void) | null>(null)
  const [sharing, setSharing] = useState<{ id: string; title: string } | null>(null)
  const [podium, setPodium] = useActivePodiumSession()
  const [stopOpen, setStopOpen] = useState(false)
  const [stopping, setStopping] = useState(false)

  // Loaded again after every change that drops it, so a search keeps all its matches.
  const allSessions = useSearchedSessions(query.trim() !== '')
  const noteStatuses = useNoteStatuses()
  const sessionActions = useSessionActions('DashboardPage')
  const proNotes = useProNotesDialog({ sessions, allSessions, user })
  usePrefetchFirstSessions(sessions)
  useEffect(() => () => useDashboardSearchStore.getState().clear(), [])

  const refreshFolders = () => useFolderStore.getState().refresh()

  const createFolder = async (title: string, isShared: boolean, grants: { userId: string }[]) => {
    const folder = await useFolderStore.getState().createFolder(title, isShared)
    if (grants.length === 0) return
    if (!folder.remoteId) {
      toast.error(t('toast.folderShareFailed'))
      return
    }
    try {
      const key = grantResultToastKey(await grantFolderAccess(folder.remoteId, grants))
      if (key) toast.error(t(key))
    } catch (error) {
      log.warn('Failed to grant folder access after creation', error)
      toast.error(t('toast.folderShareFailed'))
    }
  }

  const stopPodium = async () => {
    if (!podium) return
    setStopping(true)
    try {
      await stopPodiumRecording(podium.sessionId, podium.podium.id)
      setPodium(null)
      setStopOpen(false)
      toast.success(t('podium.banner.stopped'))
    } catch (error) {
      log.warn('Failed to stop podium recording from dashboard', error)
      toast.error(t('podium.errors.recordingStopFailed'))
    } finally {
      setStopping(false)
    }
  }

  return (
    <div className="flex h-full flex-col">
      {podium && (
        <ActivePodiumSessionBanner
          session={podium}
          onView={() => void navigate({ to: '/instructorpodium', search: { resume: podium.podium.id } })}
          onStop={() => setStopOpen(true)}
        />
      )}
      <div className="min-h-0 flex-1">
        <DashboardHome
          firstName={user?.name.firstName ?? null}
          currentUserName={user?.name.fullName ?? ''}
          sessions={sessions}
          allSessions={allSessions}
          sessionsPagination={pagination}
          sessionsPage={list.page}
          sessionsPerPage={perPage}
          sessionsSyncing={syncState === 'syncing'}
          onSessionsPageChange={list.setPage}
          onSessionsPerPageChange={list.changePerPage}
          searchQuery={query}
          onSearchQueryChange={setQuery}
          searchHistory={history}
          onRecordSearch={(term) => useSearchHistoryStore.getState().record(historyScope, term)}
          onRemoveSearch={(term) => useSearchHistoryStore.getState().remove(historyScope, term)}
          folders={own.folders}
          folderSessionCounts={own.sessionCounts}
          foldersSyncing={own.syncState === 'syncing'}
          sharedFolders={shared.folders}
          sharedFolderSessionCounts={shared.sessionCounts}
          sharedFoldersSyncing={shared.syncState === 'syncing'}
          isInstructor={instructor}
          noteStatuses={noteStatuses}
          folderDialogSubmitLocked={tourRunning}
          onRecord={() => void navigate({ to: '/record' })}
          onRecordIntoFolder={(folderId) => void navigate({ to: '/record', search: { folderId } })}
          onUpload={() => void navigate({ to: '/upload' })}
          onCreateFolder={createFolder}
          onFolderDialogOpenChange={(open) => {
            const tour = useOnboardingStore.getState()
            withdrawFolderCleanup.current?.()
            withdrawFolderCleanup.current = null
            if (open) {
              tour.signalEvent('folder-dialog-opened')
              // Closed directly: the tour still locks the dialog against Escape while it ends.
              withdrawFolderCleanup.current = tour.registerCleanup(() =>
                document.dispatchEvent(new CustomEvent(tourCloseFolderDialogEvent)),
              )
            } else tour.signalEvent('folder-dialog-closed')
          }}
          onMoveSessionsToFolder={(ids, folderId) =>
            sessionActions.onMoveSessionsToFolder(ids, remoteFolderId(folderId))
          }
          onNavigateToFolder={(folderId) => void navigate({ to: '/folder/$folderId', params: { folderId } })}
          onOpenSession={(sessionId) => void navigate({ to: '/session/$sessionId', params: { sessionId } })}
          onArchiveSession={sessionActions.onArchiveSession}
          onRenameSession={sessionActions.onRenameSession}
          onCopySessionId={sessionActions.onCopySessionId}
          onArchiveFolder={async (folderId) => {
            await archiveFolder(remoteFolderId(folderId))
            await refreshFolders()
          }}
          onRenameFolder={async (folderId, title) => {
            await updateFolder({ remoteFolderId: remoteFolderId(folderId), title })
            await refreshFolders()
          }}
          onUploadSupplementary={sessionActions.onUploadSupplementary}
          onDeleteSupplementary={sessionActions.onDeleteSupplementary}
          onDownloadSupplementary={getUploadPresignedUrl}
          onRequestProNotes={proNotes.open}
          onViewAllFolders={() => void navigate({ to: '/folders' })}
          onViewAllSessions={() => void navigate({ to: '/sessions' })}
          onViewAllSharedFolders={() => void navigate({ to: '/shared-folders' })}
          onNavigateToInstructorPodium={(folderId) =>
            void navigate({ to: '/instructorpodium', search: { sharedfolder: folderId } })
          }
          onSearchStudentsForShare={searchStudents}
          onInviteStudents={inviteStudents}
          onManageSharing={(id, title) => setSharing({ id, title })}
        />
      </div>
      {proNotes.dialog}
      {sharing && (
        <ShareFolderDialog
          open
          onToggleDialog={(open) => {
            if (!open) setSharing(null)
          }}
          folderId={remoteFolderId(sharing.id)}
          folderTitle={sharing.title}
          onLoadAccess={(folderId) => loadFolderAccess(folderId)}
          onGrantAccess={(folderId, grants) => grantFolderAccess(folderId, grants)}
          onRevokeAccess={revokeFolderAccess}
          onSearch={searchStudents}
          onInviteStudents={inviteStudents}
        />
      )}
      <ConfirmDialog
        open={stopOpen}
        onOpenChange={setStopOpen}
        title={t('podium.confirmations.endSessionTitle')}
        description={t('podium.confirmations.endSession')}
        confirmLabel={t('podium.confirmations.endSessionConfirm')}
        confirmVariant="destructive"
        loading={stopping}
        onConfirm={() => void stopPodium()}
      />
    </div>
  )
}
