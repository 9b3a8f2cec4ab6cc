import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import type { Folder, Pagination, Session } from '../../core/records'
import {
  EmptyState,
  ListTable,
  PaginationBar,
  SelectAllBox,
  SelectAllLine,
  SelectionActionsBar,
  SessionCard,
  SessionRow,
  TableSkeleton,
  rowsOfPage,
  sessionTableColumns,
  sortRows,
  totalPagesOf,
  unsorted,
  type ListView,
  type NotesStatus,
  type SortState,
  selectAllState,
  movedDespite,
  useBoundedPage,
} from '../../sessions'
import { TooltipProvider, useDateFormat } from '../../ui'
import { CreateFolderDialog } from '../components/CreateFolderDialog'
import { MoveToFolderDialog } from '../components/MoveToFolderDialog'
import { filterByTitle, searchTerm, sessionSortValue } from './listRules'
import { ListPageHeader } from './ListPageHeader'
import { CardGrid, RenameTargetDialog, SessionFilesDialog, type RenameTarget } from './listParts'
import { useBulkAction, type ReportOptions } from './useBulkAction'
import { useIdSelection } from './useIdSelection'

const noStatuses: ReadonlyMap<string, NotesStatus> = new Map()

export interface AllSessionsViewProps {
  sessions: Session[]
  allSessions: Session[] | null
  sessionsPagination: Pagination | null
  sessionsPage: number
  sessionsPerPage: number
  sessionsSyncing: boolean
  onSessionsPageChange: (page: number) => void
  onSessionsPerPageChange: (perPage: number) => void
  onSearchStart: () => void
  /** The search was emptied: the host may stop keeping all sessions loaded. */
  onSearchEnd?: () => void
  folders: Folder[]
  /** Resolves with the ids moved; a partial failure rejects with a SessionMoveError naming them. */
  onMoveSessionsToFolder: (sessionIds: string[], folderId: string) => Promise<unknown>
  onCreateFolder: (name: string, shared: boolean) => Promise<void>
  onNavigateBack: () => void
  onOpenSession: (sessionId: string) => void
  /** Archives and reports it itself (a failure only when asked to); resolves false when the session was not archived. */
  onArchiveSession: (sessionId: string, options?: ReportOptions) => Promise<boolean | void>
  onRenameSession: (sessionId: string, title: string) => Promise<void>
  onCopySessionId: (sessionId: string) => void
  onRequestProNotes: (sessionId: string) => void
  onUploadSupplementary: (
    sessionId: string,
    file: File,
    onProgress: (done: number, total: number) => void,
  ) => Promise<string>
  /** Given the session too, so the host can drop what it caches of that session. */
  onDeleteSupplementary: (sessionId: string, uploadId: string) => Promise<void>
  onDownloadSupplementary: (uploadId: string) => Promise<string>
  noteStatuses?: ReadonlyMap<string, NotesStatus>
}

/** Every session outside a folder: one server page at a time, or all matches of a search paged here. */
export function AllSessionsView(props: AllSessionsViewProps) {
  const { sessions, allSessions, sessionsPagination, sessionsPerPage: perPage, noteStatuses = noStatuses } = props
  const { t } = useTranslation()
  useDateFormat()
  const [query, setQuery] = useState('')
  const [sort, setSort] = useState<SortState>(unsorted)
  const [view, setView] = useState<ListView>('list')
  const { selected, first, toggle, replace, clear } = useIdSelection()
  const [moveOpen, setMoveOpen] = useState(false)
  const [createFolderOpen, setCreateFolderOpen] = useState(false)
  const [renameTarget, setRenameTarget] = useState<RenameTarget | null>(null)
  const [supplementaryTarget, setSupplementaryTarget] = useState<string | null>(null)
  const bulk = useBulkAction()

  const searching = searchTerm(query) !== ''
  const rows = useMemo(() => {
    const found = searching ? filterByTitle(allSessions ?? sessions, query) : sessions
    return sortRows(found, sort, (session, key) => sessionSortValue(session, key, noteStatuses))
  }, [searching, allSessions, sessions, query, sort, noteStatuses])
  const localTotalPages = totalPagesOf(rows.length, perPage)
  // The matches can shrink under the page shown (archived, renamed, moved): it stays within them.
  const [localPage, setLocalPage] = useBoundedPage(localTotalPages)
  const displayed = searching ? rowsOfPage(rows, localPage, perPage) : rows
  const { allSelected, someSelected } = selectAllState(
    displayed.map((session) => session.localId),
    selected,
  )
  const title = t('dashboard.mySessions')

  const changeQuery = (next: string) => {
    setQuery(next)
    setLocalPage(1)
    if (searchTerm(next) !== '') props.onSearchStart()
    else props.onSearchEnd?.()
  }
  const openRename = (id: string) => {
    const session = rows.find((candidate) => candidate.localId === id)
    if (session) setRenameTarget({ id, name: session.title })
  }
  const archiveSelected = async () => {
    const ids = [...selected]
    // One report for every failure, not one per session as well.
    const failedIds = await bulk.runEach(t('dashboard.archiving', { count: ids.length }), ids, (id) =>
      props.onArchiveSession(id, { reportFailure: false }),
    )
    // What was archived leaves the selection; what failed stays for another try.
    replace(failedIds)
    if (failedIds.length > 0) toast.error(t('toast.sessionsArchiveFailed', { count: failedIds.length }))
  }
  const moveSelected = async (folderId: string) => {
    const ids = [...selected]
    try {
      await bulk.withBusy(t('dashboard.moving', { count: ids.length }), () =>
        props.onMoveSessionsToFolder(ids, folderId),
      )
    } catch (error) {
      // Sessions that did move are in the folder now and leave the selection; the dialog reports the failure.
      const moved = new Set(movedDespite(error))
      replace(ids.filter((id) => !moved.has(id)))
      throw error
    }
    clear()
  }
  const selectAll = (checked: boolean) => replace(checked ? displayed.map((session) => session.localId) : [])

  const itemProps = (session: Session) => ({
    session,
    selected: selected.has(session.localId),
    noteStatus: noteStatuses.get(session.localId) ?? 'none',
    onSelectChange: (checked: boolean) => toggle(session.localId, checked),
    onOpen: props.onOpenSession,
    onMove: (id: string) => {
      replace([id])
      setMoveOpen(true)
    },
    onArchive: (id: string) => void props.onArchiveSession(id),
    onRename: openRename,
    onCopyId: props.onCopySessionId,
    onSupplementary: setSupplementaryTarget,
    onRequestProNotes: props.onRequestProNotes,
  })

  const variant = view === 'grid' ? 'grid' : 'table'
  const empty = searching ? (
    <EmptyState
      variant="grid"
      title={t('common.noResults')}
      description={t('common.nothingMatched', { query })}
      actionLabel={t('common.clearSearch')}
      onAction={() => changeQuery('')}
    />
  ) : (
    <EmptyState variant="grid" title={t('dashboard.noSessions')} description={t('dashboard.noSessionsDescription')} />
  )

  let content
  if (props.sessionsSyncing && sessions.length === 0) content = <TableSkeleton rows={perPage} />
  else if (displayed.length === 0) content = empty
  else if (variant === 'grid')
    content = (
      <div>
        <SelectAllLine
          label={t('dashboard.selectAll', { title })}
          allSelected={allSelected}
          someSelected={someSelected}
          onSelectAll={selectAll}
        />
        <CardGrid>
          {displayed.map((session) => (
            <SessionCard key={session.localId} {...itemProps(session)} />
          ))}
        </CardGrid>
      </div>
    )
  else
    content = (
      <ListTable
        label={title}
        columns={sessionTableColumns}
        sort={sort}
        onSortChange={setSort}
        leading={
          <SelectAllBox
            label={t('dashboard.selectAll', { title })}
            allSelected={allSelected}
            someSelected={someSelected}
            onSelectAll={selectAll}
            inTable
          />
        }
      >
        {displayed.map((session) => (
          <SessionRow key={session.localId} {...itemProps(session)} />
        ))}
      </ListTable>
    )

  const pager = searching
    ? rows.length > perPage && (
        <PaginationBar
          page={localPage}
          totalPages={localTotalPages}
          totalCount={rows.length}
          perPage={perPage}
          onPageChange={setLocalPage}
          onPerPageChange={props.onSessionsPerPageChange}
        />
      )
    : sessionsPagination && (
        <PaginationBar
          page={props.sessionsPage}
          totalPages={sessionsPagination.lastPage}
          totalCount={sessionsPagination.total}
          perPage={perPage}
          onPageChange={props.onSessionsPageChange}
          onPerPageChange={props.onSessionsPerPageChange}
        />
      )

  return (
    <div className="relative flex min-h-full flex-col p-4 sm:p-8">
      <ListPageHeader
        title={title}
        onBack={props.onNavigateBack}
        view={view}
        onViewChange={setView}
        query={query}
        onQueryChange={changeQuery}
        searchPlaceholder={t('dashboard.searchPlaceholder')}
        searchLabel={t('dashboard.searchAriaLabel')}
      />
      <TooltipProvider delayDuration={300}>
        <div className="flex-1">{content}</div>
      </TooltipProvider>
      <div className="mt-4">{pager}</div>
      <SelectionActionsBar
        selectedCount={selected.size}
        isLoading={bulk.busy}
        loadingLabel={bulk.busyLabel}
        onClearSelection={clear}
        onRename={() => {
          if (first !== undefined) openRename(first)
        }}
        onMove={() => setMoveOpen(true)}
        onArchive={() => void archiveSelected()}
      />
      <MoveToFolderDialog
        open={moveOpen}
        onOpenChange={setMoveOpen}
        folders={props.folders}
        sessionCount={selected.size}
        onConfirm={moveSelected}
        onCreateFolder={() => setCreateFolderOpen(true)}
      />
      <CreateFolderDialog
        open={createFolderOpen}
        onOpenChange={setCreateFolderOpen}
        onConfirm={(name, shared) => props.onCreateFolder(name, shared)}
      />
      <RenameTargetDialog
        target={renameTarget}
        itemType="session"
        onRename={props.onRenameSession}
        onDone={() => setRenameTarget(null)}
      />
      <SessionFilesDialog
        sessionId={supplementaryTarget}
        sessions={rows}
        onDone={() => setSupplementaryTarget(null)}
        onUpload={props.onUploadSupplementary}
        onDelete={props.onDeleteSupplementary}
        onDownload={props.onDownloadSupplementary}
      />
    </div>
  )
}
