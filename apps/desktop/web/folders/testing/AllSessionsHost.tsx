import { useState } from 'react'
import { Toaster } from 'sonner'
import { useSearchedSessions, useSessionPage, useSessionStore, useSessionSync } from '../../sessions'
import { TooltipProvider } from '../../ui'
import { AllSessionsView } from '../views/AllSessionsView'

const nothing = async () => {}

/** The all-sessions view over the real session store, for journeys: paging and searching only. */
export function AllSessionsHost() {
  const [page, setPage] = useState(1)
  const [searching, setSearching] = useState(false)
  useSessionSync()
  const { sessions, pagination, syncState } = useSessionPage(page)
  const perPage = useSessionStore((state) => state.perPage)
  const allSessions = useSearchedSessions(searching)
  return (
    <TooltipProvider>
      <AllSessionsView
        sessions={sessions}
        allSessions={allSessions}
        sessionsPagination={pagination}
        sessionsPage={page}
        sessionsPerPage={perPage}
        sessionsSyncing={syncState === 'syncing'}
        onSessionsPageChange={setPage}
        onSessionsPerPageChange={(size) => {
          setPage(1)
          useSessionStore.getState().setPerPage(size)
        }}
        onSearchStart={() => setSearching(true)}
        folders={[]}
        onMoveSessionsToFolder={nothing}
        onCreateFolder={nothing}
        onNavigateBack={() => {}}
        onOpenSession={() => {}}
        onArchiveSession={nothing}
        onRenameSession={nothing}
        onCopySessionId={() => {}}
        onRequestProNotes={() => {}}
        onUploadSupplementary={async () => ''}
        onDeleteSupplementary={nothing}
        onDownloadSupplementary={async () => ''}
      />
      <Toaster position="bottom-right" />
    </TooltipProvider>
  )
}
