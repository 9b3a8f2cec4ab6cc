import { Mic, Trash2 } from 'lucide-react'
import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import type { Session } from '../../core/records'
import {
  EmptyState,
  ListTable,
  SelectAllBox,
  SelectAllLine,
  SessionCard,
  SessionRow,
  TableSkeleton,
  rowsOfPage,
  type ListView,
  type NotesStatus,
  type TableColumn,
  selectAllState,
} from '../../sessions'
import { Button, ConfirmDialog, useDateFormat } from '../../ui'
import { FolderSelectionBar } from './FolderSelectionBar'
import { filterByTitle, searchTerm } from './listRules'
import { ListPageHeader } from './ListPageHeader'
import { ClientPager, RenameTargetDialog, SessionFilesDialog, useClientPaging, type RenameTarget } from './listParts'
import { useBulkAction, type ReportOptions } from './useBulkAction'
import { useIdSelection } from './useIdSelection'

export const folderViewDefaultPerPage = 5

const noStatuses: ReadonlyMap<string, NotesStatus> = new Map()

export interface FolderDetailViewProps {
  folderTitle: string
  sessions: Session[]
  loading: boolean
  /** The load failed: an error with a retry takes the list's place. */
  loadError?: boolean
  onRetry?: () => void
  isReadOnly: boolean
  isOwner: boolean
  isShared: boolean
  isInstructor: boolean
  sharedBy: string
  noteStatuses?: ReadonlyMap<string, NotesStatus>
  onNavigateHome: () => void
  onOpenSession: (sessionId: string) => void
  /** Removes and reports it itself; resolves false when the session stayed. */
  onRemoveFromFolder: (sessionId: string) => Promise<boolean | void>
  onRenameSession: (sessionId: string, title: string) => Promise<void>
  /** Archives and reports it itself (a failure only when asked to); resolves false when the session was not archived. */
  onArchiveSession: (sessionId: string, options?: ReportOptions) => Promise<boolean | void>
  onUploadSupplementary: (
    sessionId: string,
    file: File,
    onProgress: (done: number, total: number) => void,
  ) => Promise<string>
  onDeleteSupplementary: (sessionId: string, uploadId: string) => Promise<void>
  onDownloadSupplementary: (uploadId: string) => Promise<string>
  onCopySessionId: (sessionId: string) => void
  onRequestProNotes: (sessionId: string) => void
  onNavigateToInstructorPodium: () => void
  onRecordLocally?: () => void
  onShareFolder?: () => void
  onManageShare?: () => void
  onManageCollaborators?: () => void
  onUnshareFolder?: () => Promise<void>
}

function detailColumns(isShared: boolean): TableColumn[] {
  return [
    { labelKey: 'dashboard.name', key: 'name' },
    {
      labelKey: isShared ? 'dashboard.status' : 'dashboard.notesStatus',
      key: 'notesStatus',
      className: 'w-36 hidden md:table-cell',
    },
    { labelKey: 'dashboard.supplementaryFiles', key: 'files', className: 'w-48 hidden md:table-cell' },
    ...(isShared
      ? [
          {
            labelKey: 'dashboard.sharedBy',
            key: 'sharedBy',
            className: 'w-36 hidden min-[546px]:table-cell',
          } as TableColumn,
        ]
      : []),
    { labelKey: 'dashboard.created', key: 'created', className: 'w-44 hidden sm:table-cell' },
  ]
}

/** One folder's sessions, searched and paged here; every effect goes through the page's callbacks. */
export function FolderDetailView(props: FolderDetailViewProps) {
  const { sessions, isReadOnly, isOwner, isShared, isInstructor, noteStatuses = noStatuses } = props
  const { t } = useTranslation()
  useDateFormat()
  const { selected, first, toggle, replace, clear } = useIdSelection()
  const bulk = useBulkAction()
  const [query, setQuery] = useState('')
  const [view, setView] = useState<ListView>('list')
  const [renameTarget, setRenameTarget] = useState<RenameTarget | null>(null)
  const [supplementaryTarget, setSupplementaryTarget] = useState<string | null>(null)
  const [unshareConfirmOpen, setUnshareConfirmOpen] = useState(false)
  const [unshareBusy, setUnshareBusy] = useState(false)

  const filtered = useMemo(() => filterByTitle(sessions, query), [sessions, query])
  const paging = useClientPaging(folderViewDefaultPerPage, filtered.length)
  const { page, perPage } = paging
  const pageRows = rowsOfPage(filtered, page, perPage)
  const { allSelected, someSelected } = selectAllState(
    filtered.map((session) => session.localId),
    selected,
  )
  const searching = searchTerm(query) !== ''

  const changeQuery = (next: string) => {
    setQuery(next)
    paging.setPage(1)
  }
  const openRename = (id: string) => {
    const session = filtered.find((candidate) => candidate.localId === id)
    if (session) setRenameTarget({ id, name: session.title })
  }
  /** What a bulk action could not do stays selected; what it did leaves the selection. */
  const bulkRun = async (label: string, call: (id: string) => Promise<unknown>) => {
    const failed = await bulk.runEach(label, [...selected], call)
    replace(failed)
    return failed
  }
  const archiveSelected = async () => {
    // One report for every failure, not one per session as well.
    const failed = await bulkRun(t('dashboard.archiving', { count: selected.size }), (id) =>
      props.onArchiveSession(id, { reportFailure: false }),
    )
    if (failed.length > 0) toast.error(t('toast.sessionsArchiveFailed', { count: failed.length }))
  }
  const selectAll = (checked: boolean) => replace(checked ? filtered.map((session) => session.localId) : [])

  const showActionRow =
    isInstructor &&
    !isReadOnly &&
    (isShared || props.onShareFolder !== undefined || props.onManageCollaborators !== undefined)
  const variant = view === 'grid' ? 'grid' : 'table'
  const columns = detailColumns(isShared)
  const colSpan = columns.length + 2

  const emptyState = () => {
    if (searching)
      return (
        <EmptyState
          variant={variant}
          colSpan={colSpan}
          title={t('common.noResults')}
          description={t('common.nothingMatched', { query })}
          actionLabel={t('common.clearSearch')}
          onAction={() => changeQuery('')}
        />
      )
    if (isReadOnly)
      return (
        <EmptyState
          variant={variant}
          colSpan={colSpan}
          title={t('folder.emptyTitle')}
          description={t('folder.emptyDescription')}
        />
      )
    if (isShared)
      return (
        <EmptyState
          variant={variant}
          colSpan={colSpan}
          title={t('folder.emptyRecordTitle')}
          description={t('folder.emptyRecordSharedDescription')}
          actionLabel={t('folder.recordWithPodium')}
          actionIcon={Mic}
          onAction={props.onNavigateToInstructorPodium}
          secondaryActionLabel={props.onRecordLocally ? t('folder.recordLocally') : ''}
          secondaryActionIcon={Mic}
          onSecondaryAction={props.onRecordLocally}
        />
      )
    return (
      <EmptyState
        variant={variant}
        colSpan={colSpan}
        title={t('folder.emptyRecordTitle')}
        description={t('folder.emptyRecordDescription')}
        actionLabel={props.onRecordLocally ? t('folder.startRecording') : ''}
        actionIcon={Mic}
        onAction={props.onRecordLocally}
      />
    )
  }

  const itemProps = (session: Session) => ({
    session,
    selected: selected.has(session.localId),
    isReadOnly,
    noteStatus: noteStatuses.get(session.localId) ?? 'none',
    onSelectChange: (checked: boolean) => toggle(session.localId, checked),
    onOpen: props.onOpenSession,
    onRename: openRename,
    onSupplementary: setSupplementaryTarget,
    onRequestProNotes: props.onRequestProNotes,
    onCopyId: props.onCopySessionId,
    onRemoveFromFolder: isOwner ? (id: string) => void props.onRemoveFromFolder(id) : undefined,
    onArchive: isOwner ? (id: string) => void props.onArchiveSession(id) : undefined,
  })

  const selectAllLabel = t('folder.selectAllSessions')
  let content
  if (props.loading) content = <TableSkeleton rows={perPage} />
  else if (props.loadError)
    content = (
      <div role="alert" className="flex flex-col items-center gap-2 py-10 text-center">
        <p className="font-bold">{t('folder.loadFailed')}</p>
        {props.onRetry && (
          <Button variant="secondary" onClick={props.onRetry}>
            {t('folder.loadRetry')}
          </Button>
        )}
      </div>
    )
  else if (view === 'grid')
    content = (
      <div>
        {!isReadOnly && filtered.length > 0 && (
          <SelectAllLine
            label={selectAllLabel}
            allSelected={allSelected}
            someSelected={someSelected}
            onSelectAll={selectAll}
          />
        )}
        <div className="grid grid-cols-5 gap-4">
          {pageRows.length === 0
            ? emptyState()
            : pageRows.map((session) => (
                <SessionCard
                  key={session.localId}
                  {...itemProps(session)}
                  sharedBy={isShared ? props.sharedBy : null}
                />
              ))}
        </div>
      </div>
    )
  else
    content = (
      <ListTable
        label={t('folder.sessionsIn', { title: props.folderTitle })}
        columns={columns}
        leading={
          isReadOnly ? undefined : (
            <SelectAllBox
              label={selectAllLabel}
              allSelected={allSelected}
              someSelected={someSelected}
              onSelectAll={selectAll}
              inTable
            />
          )
        }
      >
        {pageRows.length === 0
          ? emptyState()
          : pageRows.map((session) => (
              <SessionRow
                key={session.localId}
                {...itemProps(session)}
                showSharedByColumn={isShared && props.sharedBy !== ''}
                sharedBy={props.sharedBy}
              />
            ))}
      </ListTable>
    )

  return (
    <div className="relative flex min-h-full flex-col p-4 sm:p-8">
      <ListPageHeader
        title={props.folderTitle}
        onBack={props.onNavigateHome}
        view={view}
        onViewChange={setView}
        query={query}
        onQueryChange={changeQuery}
        searchPlaceholder={t('folder.searchPlaceholder')}
        searchLabel={t('folder.searchAriaLabel')}
      />
      {showActionRow && (
        <div className="mb-4 flex flex-wrap items-center gap-2">
          {isShared && (
            <Button
              variant="outline"
              aria-label={t('folder.podiumRecordAriaLabel')}
              onClick={props.onNavigateToInstructorPodium}
            >
              <Mic aria-hidden="true" />
              {t('folder.podiumRecord')}
            </Button>
          )}
          {props.onRecordLocally && (
            <Button variant="outline" aria-label={t('folder.recordLocally')} onClick={props.onRecordLocally}>
              <Mic aria-hidden="true" />
              {t('folder.recordLocally')}
            </Button>
          )}
          <div className="ml-auto flex flex-wrap items-center gap-2">
            {props.onShareFolder && (
              <Button aria-label={t('folder.share.shareFolderAriaLabel')} onClick={props.onShareFolder}>
                {t('folder.share.shareFolderButton')}
              </Button>
            )}
            {props.onManageShare && (
              <Button variant="outline" aria-label={t('folder.share.manageAriaLabel')} onClick={props.onManageShare}>
                {t('folder.share.manageButton')}
              </Button>
            )}
            {props.onManageCollaborators && (
              <Button
                variant="outline"
                aria-label={t('folder.collaborators.manageAriaLabel')}
                onClick={props.onManageCollaborators}
              >
                {t('folder.collaborators.manageButton')}
              </Button>
            )}
            {props.onUnshareFolder && (
              <Button
                variant="destructive"
                aria-label={t('folder.unshare.ariaLabel')}
                onClick={() => setUnshareConfirmOpen(true)}
              >
                {t('folder.unshare.button')}
              </Button>
            )}
          </div>
        </div>
      )}
      <div className="flex-1">{content}</div>
      {!props.loading && !props.loadError && filtered.length > 0 && (
        <ClientPager paging={paging} count={filtered.length} />
      )}
      <FolderSelectionBar
        selectedCount={selected.size}
        isLoading={bulk.busy}
        loadingLabel={bulk.busyLabel}
        onClearSelection={clear}
        onRename={() => {
          if (first !== undefined) openRename(first)
        }}
        onRemoveFromFolder={() =>
          void bulkRun(t('folder.removing', { count: selected.size }), props.onRemoveFromFolder)
        }
        onArchive={() => void archiveSelected()}
        canRemoveFromFolder={isOwner}
        canArchive={isOwner}
      />
      <RenameTargetDialog
        target={renameTarget}
        itemType="session"
        onRename={props.onRenameSession}
        onDone={() => setRenameTarget(null)}
      />
      <SessionFilesDialog
        sessionId={supplementaryTarget}
        sessions={sessions}
        onDone={() => setSupplementaryTarget(null)}
        onUpload={props.onUploadSupplementary}
        onDelete={props.onDeleteSupplementary}
        onDownload={props.onDownloadSupplementary}
      />
      {props.onUnshareFolder && (
        <ConfirmDialog
          open={unshareConfirmOpen}
          onOpenChange={setUnshareConfirmOpen}
          icon={Trash2}
          title={t('folder.unshare.title')}
          description={t('folder.unshare.warning')}
          confirmLabel={t('folder.unshare.confirm')}
          confirmVariant="destructive"
          cancelLabel={t('folder.share.cancel')}
          loading={unshareBusy}
          loadingLabel={t('folder.unshare.confirming')}
          dismissalLocked={unshareBusy}
          onConfirm={async () => {
            setUnshareBusy(true)
            try {
              await props.onUnshareFolder?.()
              setUnshareConfirmOpen(false)
            } finally {
              setUnshareBusy(false)
            }
          }}
        />
      )}
    </div>
  )
}
