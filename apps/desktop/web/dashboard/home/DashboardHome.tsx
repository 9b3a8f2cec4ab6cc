import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { tourCloseFolderDialogEvent } from '../../account'
import { createLogger } from '../../core/logger'
import type { Folder, Pagination, Session } from '../../core/records'
import { cn, extraSmallQuery, useDateFormat, useDebouncedValue, useMediaQuery } from '../../ui'
import {
  CreateFolderDialog,
  MoveToFolderDialog,
  RenameDialog,
  type PendingGrant,
  SharedFoldersSection,
} from '../../folders'
import type { InviteStudents, PeopleSearch } from '../../folders'
import {
  SectionLinkButton,
  SelectionActionsBar,
  movedDespite,
  rowsOfPage,
  sortRows,
  totalPagesOf,
  unsorted,
  type ListView,
  type NotesStatus,
  type SortState,
} from '../../sessions'
import { SupplementaryDialog, type UploadProgress } from '../../uploads'
import { HomeHeader } from './HomeHeader'
import { MyFoldersSection, MySessionsSection } from './HomeSections'
import {
  filterByQuery,
  folderSortValue,
  isSearchActive,
  searchHistoryDebounceMs,
  searchHistoryMinLength,
  sessionSortValue,
} from './homeRules'
import { useHomeSelection } from './useHomeSelection'
import { useSessionDrag } from './useSessionDrag'

const log = createLogger('DashboardHome')

export interface DashboardHomeProps {
  firstName: string | null
  currentUserName: string
  sessions: Session[]
  allSessions: Session[] | null
  sessionsPagination: Pagination | null
  sessionsPage: number
  sessionsPerPage: number
  sessionsSyncing: boolean
  searchQuery: string
  searchHistory: string[]
  folders: Folder[]
  folderSessionCounts: Record<string, number>
  foldersSyncing: boolean
  sharedFolders: Folder[]
  sharedFolderSessionCounts: Record<string, number>
  sharedFoldersSyncing: boolean
  isInstructor?: boolean
  noteStatuses?: ReadonlyMap<string, NotesStatus>
  folderDialogSubmitLocked?: boolean
  onSessionsPageChange: (page: number) => void
  onSessionsPerPageChange: (perPage: number) => void
  onSearchQueryChange: (text: string) => void
  onRecordSearch: (term: string) => void
  onRemoveSearch: (term: string) => void
  onRecord: () => void
  onRecordIntoFolder: (folderId: string) => void
  onUpload: () => void
  onCreateFolder: (name: string, shared: boolean, pendingGrants: PendingGrant[]) => Promise<void>
  onFolderDialogOpenChange?: (open: boolean) => void
  /** Moves and refreshes the folder counts; resolves with the ids moved, or rejects (naming any that moved). */
  onMoveSessionsToFolder: (sessionIds: string[], folderId: string) => Promise<readonly string[]>
  onNavigateToFolder: (folderId: string) => void
  onOpenSession: (sessionId: string) => void
  /** Archives and reports it itself; resolves with whether the session was archived, never rejects. */
  onArchiveSession: (sessionId: string) => Promise<boolean>
  onRenameSession: (sessionId: string, title: string) => Promise<void>
  onRenameFolder: (folderId: string, title: string) => Promise<void>
  onCopySessionId: (sessionId: string) => void
  onArchiveFolder: (folderId: string) => Promise<void>
  onUploadSupplementary: (sessionId: string, file: File, onProgress: UploadProgress) => Promise<string>
  onDeleteSupplementary: (sessionId: string, uploadId: string) => Promise<void>
  onDownloadSupplementary: (uploadId: string) => Promise<string>
  onRequestProNotes: (sessionId: string) => void
  onViewAllFolders: () => void
  onViewAllSessions: () => void
  onViewAllSharedFolders: () => void
  onNavigateToInstructorPodium: (folderId: string) => void
  onSearchStudentsForShare?: PeopleSearch
  onInviteStudents?: InviteStudents
  onManageSharing: (folderId: string, title: string) => void
}

interface RenameTarget {
  id: string
  name: string
  type: 'session' | 'folder'
}

const noStatuses: ReadonlyMap<string, NotesStatus> = new Map()

/** The dashboard's body: the header, the action cards, the three sections and their dialogs. */
export function DashboardHome(props: DashboardHomeProps) {
  const { t } = useTranslation()
  useDateFormat()
  const { searchQuery: query, sessionsPerPage, isInstructor = false, noteStatuses = noStatuses } = props
  const searching = isSearchActive(query)
  const narrow = useMediaQuery(extraSmallQuery)
  const selection = useHomeSelection()

  const [sessionsSort, setSessionsSort] = useState<SortState>(unsorted)
  const [foldersSort, setFoldersSort] = useState<SortState>(unsorted)
  const [sessionsView, setSessionsView] = useState<ListView>('list')
  const [foldersView, setFoldersView] = useState<ListView>('list')
  const [foldersPage, setFoldersPage] = useState(1)
  const [foldersPerPage, setFoldersPerPage] = useState(5)
  const [searchPage, setSearchPage] = useState(1)
  const [busyLabel, setBusyLabel] = useState<string | null>(null)
  const [createOpen, setCreateOpen] = useState(false)
  const [createShared, setCreateShared] = useState(false)
  const [moveOpen, setMoveOpen] = useState(false)
  const [renameOpen, setRenameOpen] = useState(false)
  const [renameTarget, setRenameTarget] = useState<RenameTarget | null>(null)
  const [supplementaryId, setSupplementaryId] = useState<string | null>(null)

  useEffect(() => {
    setFoldersPage(1)
    setSearchPage(1)
  }, [query])

  // Wherever the query was typed, the title bar's box included.
  const debounced = useDebouncedValue(query, searchHistoryDebounceMs)
  const recordSearch = useRef(props.onRecordSearch)
  recordSearch.current = props.onRecordSearch
  useEffect(() => {
    const term = debounced.trim()
    if (term.length >= searchHistoryMinLength) recordSearch.current(term)
  }, [debounced])

  const matchingFolders = useMemo(() => {
    const matching = filterByQuery(props.folders, query)
    return sortRows(matching, foldersSort, (folder, key) => folderSortValue(folder, key, props.folderSessionCounts))
  }, [props.folders, props.folderSessionCounts, query, foldersSort])
  const folderPages = totalPagesOf(matchingFolders.length, foldersPerPage)
  const shownFoldersPage = searching ? 1 : Math.min(foldersPage, folderPages)
  const shownFolders = rowsOfPage(matchingFolders, shownFoldersPage, foldersPerPage)

  const sortedSessions = useMemo(() => {
    const source = searching ? filterByQuery(props.allSessions ?? props.sessions, query) : props.sessions
    return sortRows(source, sessionsSort, (session, key) => sessionSortValue(session, key, noteStatuses))
  }, [searching, props.allSessions, props.sessions, query, sessionsSort, noteStatuses])
  const searchPages = totalPagesOf(sortedSessions.length, sessionsPerPage)
  const shownSearchPage = Math.min(searchPage, searchPages)
  const shownSessions = searching ? rowsOfPage(sortedSessions, shownSearchPage, sessionsPerPage) : sortedSessions
  const sessionsCount = searching ? sortedSessions.length : (props.sessionsPagination?.total ?? 0)
  const sessionsPager = searching
    ? sortedSessions.length > sessionsPerPage
      ? { page: shownSearchPage, totalPages: searchPages, total: sortedSessions.length }
      : null
    : props.sessionsPagination
      ? {
          page: props.sessionsPage,
          totalPages: props.sessionsPagination.lastPage,
          total: props.sessionsPagination.total,
        }
      : null

  const showShared = props.sharedFolders.length > 0 || isInstructor
  const searchState = { searching, query, onClearSearch: () => props.onSearchQueryChange('') }

  const { onFolderDialogOpenChange } = props
  const openCreate = useCallback(
    (shared: boolean) => {
      setCreateShared(shared)
      setCreateOpen(true)
      onFolderDialogOpenChange?.(true)
    },
    [onFolderDialogOpenChange],
  )
  const onCreateOpenChange = (open: boolean) => {
    setCreateOpen(open)
    if (!open) setCreateShared(false)
    props.onFolderDialogOpenChange?.(open)
  }
  const closeCreate = useRef(() => {})
  closeCreate.current = () => {
    setCreateOpen(false)
    setCreateShared(false)
    props.onFolderDialogOpenChange?.(false)
  }
  useEffect(() => {
    const close = () => closeCreate.current()
    document.addEventListener(tourCloseFolderDialogEvent, close)
    return () => document.removeEventListener(tourCloseFolderDialogEvent, close)
  }, [])

  const drag = useSessionDrag({
    selectedSessions: selection.sessions,
    onMoveSessionsToFolder: props.onMoveSessionsToFolder,
    onMoved: selection.dropSessions,
  })

  const archiveFolder = async (folderId: string) => {
    try {
      await props.onArchiveFolder(folderId)
      toast.success(t('toast.folderArchived'))
    } catch (error) {
      log.warn('Failed to archive folder', error)
      toast.error(t('toast.folderArchiveFailed'))
    }
  }

  const startRename = (target: RenameTarget) => {
    setRenameTarget(target)
    setRenameOpen(true)
  }
  const renameSession = (id: string) => {
    const session =
      sortedSessions.find((candidate) => candidate.localId === id) ??
      props.sessions.find((candidate) => candidate.localId === id)
    startRename({ id, name: session?.title ?? '', type: 'session' })
  }
  const renameFolder = (id: string) => {
    const folder = [...props.folders, ...props.sharedFolders].find((candidate) => candidate.localId === id)
    startRename({ id, name: folder?.title ?? '', type: 'folder' })
  }
  const confirmRename = async (name: string) => {
    const target = renameTarget
    if (!target) return
    if (target.type === 'folder') await props.onRenameFolder(target.id, name)
    else await props.onRenameSession(target.id, name)
    setRenameTarget(null)
  }

  const barRename = () => {
    const id = [...selection.sessions][0] ?? [...selection.folders][0] ?? [...selection.sharedFolders][0]
    if (id === undefined) return
    const session = sortedSessions.find((candidate) => candidate.localId === id)
    if (session) return startRename({ id, name: session.title, type: 'session' })
    const folder =
      matchingFolders.find((candidate) => candidate.localId === id) ??
      props.sharedFolders.find((candidate) => candidate.localId === id)
    if (folder) startRename({ id, name: folder.title, type: 'folder' })
  }

  // Sessions first, then folders, each batch all at once; what failed stays selected.
  const barArchive = async () => {
    const sessionIds = [...selection.sessions]
    const ownFolderIds = [...selection.folders]
    const sharedFolderIds = [...selection.sharedFolders]
    const folderIds = [...ownFolderIds, ...sharedFolderIds]
    setBusyLabel(t('dashboard.archiving', { count: sessionIds.length + folderIds.length }))
    try {
      const archivedSessions = await Promise.all(sessionIds.map((id) => props.onArchiveSession(id)))
      const results = await Promise.allSettled(folderIds.map((id) => props.onArchiveFolder(id)))
      const failedFolders = new Set(folderIds.filter((_, index) => results[index]?.status === 'rejected'))
      const firstFailure = results.find((result) => result.status === 'rejected')
      if (firstFailure) {
        log.warn('Failed to archive folder', firstFailure.reason)
        toast.error(t('toast.folderArchiveFailed'))
      }
      const archivedFolders = folderIds.length - failedFolders.size
      if (archivedFolders > 0) toast.success(t('toast.foldersArchived', { count: archivedFolders }))
      selection.keepOnly({
        sessions: sessionIds.filter((_, index) => !archivedSessions[index]),
        folders: ownFolderIds.filter((id) => failedFolders.has(id)),
        sharedFolders: sharedFolderIds.filter((id) => failedFolders.has(id)),
      })
    } finally {
      setBusyLabel(null)
    }
  }

  const confirmMove = async (folderId: string) => {
    const ids = [...selection.sessions]
    setBusyLabel(t('dashboard.moving', { count: ids.length }))
    try {
      await props.onMoveSessionsToFolder(ids, folderId)
      selection.selectSessions(new Set())
    } catch (error) {
      // What moved is in the folder now; the dialog reports the failure and keeps the rest.
      selection.dropSessions(movedDespite(error))
      throw error
    } finally {
      setBusyLabel(null)
    }
  }

  const moveTargets = isInstructor ? [...props.folders, ...props.sharedFolders] : props.folders
  // Looked up where the list shows it: a search's match may be on no loaded page.
  const supplementarySession = supplementaryId
    ? [...shownSessions, ...props.sessions, ...(props.allSessions ?? [])].find(
        (session) => session.localId === supplementaryId,
      )
    : undefined
  const busy = busyLabel !== null
  const sharedTitle = t(isInstructor ? 'dashboard.instructorSharedFolders' : 'dashboard.sharedFolders')

  return (
    <div className="relative flex h-full flex-col">
      <div className="flex flex-1 flex-col overflow-y-auto md:overflow-hidden">
        <HomeHeader
          firstName={props.firstName}
          searchQuery={query}
          onSearchQueryChange={props.onSearchQueryChange}
          searchHistory={props.searchHistory}
          onRemoveSearch={props.onRemoveSearch}
          onRecord={props.onRecord}
          onUpload={props.onUpload}
          onNewFolder={() => openCreate(false)}
        />
        <div
          className={cn(
            'flex flex-col gap-8 px-0 pt-6 transition-[padding] duration-200 sm:px-4 md:flex-1 md:overflow-y-auto md:px-8',
            selection.total > 0 || busy ? 'pb-24' : 'pb-4',
          )}
        >
          {narrow ? (
            <nav aria-label={t('dashboard.sections')} className="flex flex-col gap-3">
              {showShared && (
                <SectionLinkButton
                  title={sharedTitle}
                  count={props.sharedFolders.length}
                  onViewAll={props.onViewAllSharedFolders}
                />
              )}
              <SectionLinkButton
                title={t('dashboard.myFolders')}
                count={matchingFolders.length}
                onViewAll={props.onViewAllFolders}
              />
              <SectionLinkButton
                title={t('dashboard.mySessions')}
                count={sessionsCount}
                onViewAll={props.onViewAllSessions}
              />
            </nav>
          ) : (
            <>
              {showShared && (
                <div data-tour="shared-folders-section">
                  <SharedFoldersSection
                    sharedFolders={props.sharedFolders}
                    sharedFolderSessionCounts={props.sharedFolderSessionCounts}
                    sharedFoldersSyncing={props.sharedFoldersSyncing}
                    isInstructor={isInstructor}
                    currentUserName={props.currentUserName}
                    isSearching={searching}
                    searchQuery={query}
                    selectedSharedFolderIds={selection.sharedFolders}
                    selectAllDisabled={selection.sessions.size > 0 || selection.folders.size > 0}
                    onSelectChange={selection.toggleSharedFolder}
                    onSelectAllChange={selection.selectSharedFolders}
                    onViewAll={props.onViewAllSharedFolders}
                    onNavigateToFolder={props.onNavigateToFolder}
                    onArchiveFolder={props.onArchiveFolder}
                    onRenameStart={({ id, name }) => startRename({ id, name, type: 'folder' })}
                    onNavigateToInstructorPodium={props.onNavigateToInstructorPodium}
                    onDropOnFolder={(folderId) => drag.onDropOnFolder(folderId)}
                    onClearSearch={() => props.onSearchQueryChange('')}
                    onShareDialogOpen={() => openCreate(true)}
                    onManageSharing={props.onManageSharing}
                  />
                </div>
              )}
              <div data-tour="folders-section">
                <MyFoldersSection
                  matching={matchingFolders}
                  shown={shownFolders}
                  counts={props.folderSessionCounts}
                  loading={props.foldersSyncing}
                  view={foldersView}
                  onViewChange={setFoldersView}
                  sort={foldersSort}
                  onSortChange={setFoldersSort}
                  page={shownFoldersPage}
                  perPage={foldersPerPage}
                  onPageChange={setFoldersPage}
                  onPerPageChange={(perPage) => {
                    setFoldersPerPage(perPage)
                    setFoldersPage(1)
                  }}
                  selected={selection.folders}
                  selectDisabled={selection.sessions.size > 0 || selection.sharedFolders.size > 0}
                  onSelectChange={selection.toggleFolder}
                  onSelectAll={selection.selectFolders}
                  {...searchState}
                  onViewAll={props.onViewAllFolders}
                  onNewFolder={() => openCreate(false)}
                  onDrop={(folderId) => void drag.onDropOnFolder(folderId)}
                  onOpen={props.onNavigateToFolder}
                  onArchive={(folderId) => void archiveFolder(folderId)}
                  onRename={renameFolder}
                  onRecordIntoFolder={props.onRecordIntoFolder}
                />
              </div>
              <div data-tour="sessions-table">
                <MySessionsSection
                  shown={shownSessions}
                  count={sessionsCount}
                  loading={props.sessionsSyncing}
                  view={sessionsView}
                  onViewChange={setSessionsView}
                  sort={sessionsSort}
                  onSortChange={setSessionsSort}
                  pager={sessionsPager}
                  perPage={sessionsPerPage}
                  onPageChange={searching ? setSearchPage : props.onSessionsPageChange}
                  onPerPageChange={(perPage) => {
                    setSearchPage(1)
                    props.onSessionsPerPageChange(perPage)
                  }}
                  selected={selection.sessions}
                  selectDisabled={selection.folders.size > 0 || selection.sharedFolders.size > 0}
                  onSelectChange={selection.toggleSession}
                  onSelectAll={selection.selectSessions}
                  noteStatuses={noteStatuses}
                  {...searchState}
                  onViewAll={props.onViewAllSessions}
                  onRecord={props.onRecord}
                  onOpen={props.onOpenSession}
                  onRename={renameSession}
                  onCopyId={props.onCopySessionId}
                  onSupplementary={setSupplementaryId}
                  onRequestProNotes={props.onRequestProNotes}
                  onArchive={(id) => void props.onArchiveSession(id)}
                  onMove={(id) => {
                    selection.onlySession(id)
                    setMoveOpen(true)
                  }}
                  onDragStart={drag.onDragStart}
                />
              </div>
            </>
          )}
        </div>
      </div>

      <SelectionActionsBar
        selectedCount={selection.total}
        isLoading={busy}
        loadingLabel={busyLabel ?? ''}
        onClearSelection={selection.clear}
        onRename={barRename}
        onMove={() => setMoveOpen(true)}
        onArchive={() => void barArchive()}
      />

      <CreateFolderDialog
        open={createOpen}
        onOpenChange={onCreateOpenChange}
        onConfirm={props.onCreateFolder}
        submitLocked={props.folderDialogSubmitLocked}
        dismissalLocked={props.folderDialogSubmitLocked}
        isInstructor={isInstructor}
        defaultShared={createShared}
        onSearch={props.onSearchStudentsForShare}
        onInviteStudents={props.onInviteStudents}
      />
      <MoveToFolderDialog
        open={moveOpen}
        onOpenChange={setMoveOpen}
        folders={moveTargets}
        sessionCount={selection.sessions.size}
        onConfirm={confirmMove}
        onCreateFolder={() => openCreate(false)}
      />
      <RenameDialog
        open={renameOpen}
        onOpenChange={setRenameOpen}
        currentName={renameTarget?.name ?? ''}
        itemType={renameTarget?.type ?? 'session'}
        onConfirm={confirmRename}
      />
      {supplementaryId !== null && (
        <SupplementaryDialog
          open
          onOpenChange={(open) => {
            if (!open) setSupplementaryId(null)
          }}
          sessionId={supplementaryId}
          sessionTitle={supplementarySession?.title ?? ''}
          existingUploads={supplementarySession?.uploads ?? []}
          onUpload={props.onUploadSupplementary}
          onDelete={props.onDeleteSupplementary}
          onDownload={props.onDownloadSupplementary}
        />
      )}
    </div>
  )
}
