import { useNavigate } from '@tanstack/react-router'
import { useState } from 'react'
import { useAuthStore } from '../../core/auth'
import { useFolderStore, useFolderSync, useOwnFolders, AllSessionsView } from '../../folders'
import { getUploadPresignedUrl, useSessionPage, useSessionStore, useSessionSync } from '../../sessions'
import { deleteUpload, uploadSupplementary } from '../../uploads'
import { usePrefetchFirstSessions } from './usePrefetchFirstSessions'
import { useProNotesDialog } from './ProNotesWiring'
import { useSessionActions } from './sessionActions'
import { useNoteStatuses } from './useNoteStatuses'

export function SessionsAllPage() {
  const navigate = useNavigate()
  const user = useAuthStore((state) => state.user)
  const [sessionsPage, setSessionsPage] = useState(1)
  useSessionSync()
  useFolderSync()
  const { sessions, pagination } = useSessionPage(sessionsPage)
  const syncState = useSessionStore((state) => state.syncState)
  const perPage = useSessionStore((state) => state.perPage)
  const allSessions = useSessionStore((state) => state.allSessions)
  const { folders } = useOwnFolders()
  const noteStatuses = useNoteStatuses()
  const actions = useSessionActions('SessionsAllPage')
  const proNotes = useProNotesDialog({ sessions, allSessions, user })
  usePrefetchFirstSessions(sessions)
  const refresh = () => useSessionStore.getState().refresh()

  return (
    <>
      <AllSessionsView
        sessions={sessions}
        allSessions={allSessions}
        sessionsPagination={pagination}
        sessionsPage={sessionsPage}
        sessionsSyncing={syncState === 'syncing'}
        sessionsPerPage={perPage}
        onSessionsPageChange={setSessionsPage}
        onSessionsPerPageChange={(next) => {
          setSessionsPage(1)
          useSessionStore.getState().setPerPage(next)
        }}
        onSearchStart={() => void useSessionStore.getState().fetchAll()}
        folders={folders}
        onMoveSessionsToFolder={async (ids, folderId) => {
          await useSessionStore.getState().moveToFolder(ids, folderId)
          await useFolderStore.getState().refreshCounts()
        }}
        onCreateFolder={async (title, isShared) => {
          await useFolderStore.getState().createFolder(title, isShared)
        }}
        onNavigateBack={() => void navigate({ to: '/dashboard' })}
        onOpenSession={(sessionId) => void navigate({ to: '/session/$sessionId', params: { sessionId } })}
        onArchiveSession={async (sessionId) => {
          await actions.onArchiveSession(sessionId)
        }}
        onRenameSession={actions.onRenameSession}
        onCopySessionId={actions.onCopySessionId}
        onUploadSupplementary={async (sessionId, file, onProgress) => {
          const uploadId = await uploadSupplementary({ sessionId, file, onProgress })
          await refresh()
          return uploadId
        }}
        onDeleteSupplementary={async (uploadId) => {
          await deleteUpload(uploadId)
          await refresh()
        }}
        onDownloadSupplementary={getUploadPresignedUrl}
        onRequestProNotes={proNotes.open}
        noteStatuses={noteStatuses}
      />
      {proNotes.dialog}
    </>
  )
}
