import { useNavigate } from '@tanstack/react-router'
import { useState } from 'react'
import { useAuthStore } from '../../core/auth'
import { useFolderStore, useFolderSync, useOwnFolders, AllSessionsView } from '../../folders'
import { getUploadPresignedUrl, useSearchedSessions, useSessionStore, useSessionSync } from '../../sessions'
import { usePrefetchFirstSessions } from './usePrefetchFirstSessions'
import { useProNotesDialog } from './ProNotesWiring'
import { useSessionActions } from './sessionActions'
import { useNoteStatuses } from './useNoteStatuses'
import { useStoreSessionsPage } from './useStoreSessionsPage'

export function SessionsAllPage() {
  const navigate = useNavigate()
  const user = useAuthStore((state) => state.user)
  useSessionSync()
  useFolderSync()
  const list = useStoreSessionsPage()
  const { sessions, pagination, syncState } = list
  const perPage = useSessionStore((state) => state.perPage)
  const [searching, setSearching] = useState(false)
  // Loaded again after every change that drops it, so a search keeps all its matches.
  const allSessions = useSearchedSessions(searching)
  const { folders } = useOwnFolders()
  const noteStatuses = useNoteStatuses()
  const actions = useSessionActions('SessionsAllPage')
  const proNotes = useProNotesDialog({ sessions, allSessions, user })
  usePrefetchFirstSessions(sessions)

  return (
    <>
      <AllSessionsView
        sessions={sessions}
        allSessions={allSessions}
        sessionsPagination={pagination}
        sessionsPage={list.page}
        sessionsSyncing={syncState === 'syncing'}
        sessionsPerPage={perPage}
        onSessionsPageChange={list.setPage}
        onSessionsPerPageChange={list.changePerPage}
        onSearchStart={() => setSearching(true)}
        onSearchEnd={() => setSearching(false)}
        folders={folders}
        onMoveSessionsToFolder={actions.onMoveSessionsToFolder}
        onCreateFolder={async (title, isShared) => {
          await useFolderStore.getState().createFolder(title, isShared)
        }}
        onNavigateBack={() => void navigate({ to: '/dashboard' })}
        onOpenSession={(sessionId) => void navigate({ to: '/session/$sessionId', params: { sessionId } })}
        onArchiveSession={actions.onArchiveSession}
        onRenameSession={actions.onRenameSession}
        onCopySessionId={actions.onCopySessionId}
        onUploadSupplementary={actions.onUploadSupplementary}
        onDeleteSupplementary={actions.onDeleteSupplementary}
        onDownloadSupplementary={getUploadPresignedUrl}
        onRequestProNotes={proNotes.open}
        noteStatuses={noteStatuses}
      />
      {proNotes.dialog}
    </>
  )
}
