import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import type { Folder, FolderAccessList, FolderGrantResponse } from '../../core/records'
import {
  EmptyState,
  ListTable,
  SelectAllBox,
  SelectAllLine,
  SelectionActionsBar,
  TableSkeleton,
  folderPermissions,
  rowsOfPage,
  sortRows,
  unsorted,
  type ListView,
  type SortState,
  selectAllState,
} from '../../sessions'
import { FolderCard } from '../cards/FolderCard'
import { FolderRow } from '../cards/FolderRow'
import { TooltipProvider, useDateFormat } from '../../ui'
import type { InviteStudents, PeopleSearch } from '../api/peopleApi'
import { ShareFolderDialog } from '../components/ShareFolderDialog'
import { filterByTitle, folderSortValue, ownFolderColumns, sharedFolderColumns } from './listRules'
import { ListPageHeader } from './ListPageHeader'
import { CardGrid, ClientPager, RenameTargetDialog, useClientPaging, type RenameTarget } from './listParts'
import { useBulkAction } from './useBulkAction'
import { useIdSelection } from './useIdSelection'

const log = createLogger('FoldersAllView')

export const foldersAllViewDefaultPerPage = 10

export interface FoldersAllViewProps {
  title: string
  folders: Folder[]
  sessionCounts: Readonly<Record<string, number>>
  loading: boolean
  isShared?: boolean
  currentUserName: string
  isInstructor?: boolean
  onNavigateBack: () => void
  onNavigateToFolder: (folderId: string) => void
  /** Resolves false when nothing was archived (no server call was made). */
  onArchiveFolder: (folderId: string) => Promise<void | false>
  onRenameFolder: (folderId: string, name: string) => Promise<void>
  onRecord?: (folderId: string) => void
  onLoadAccess?: (folderId: string) => Promise<FolderAccessList>
  onGrantAccess?: (folderId: string, grants: { userId: string }[]) => Promise<FolderGrantResponse>
  onRevokeAccess?: (folderId: string, userId: string) => Promise<void>
  onSearchStudents?: PeopleSearch
  onInviteStudents?: InviteStudents
}

/** Every folder of one kind, searched, sorted and paged here, with rename, archive and sharing. */
export function FoldersAllView(props: FoldersAllViewProps) {
  const { title, folders, sessionCounts: counts, isShared = false, isInstructor = false } = props
  const { t } = useTranslation()
  useDateFormat()
  const [query, setQuery] = useState('')
  const [sort, setSort] = useState<SortState>(unsorted)
  const [view, setView] = useState<ListView>('list')
  const { selected, first, toggle, replace, clear } = useIdSelection()
  const [renameTarget, setRenameTarget] = useState<RenameTarget | null>(null)
  const [shareTarget, setShareTarget] = useState<{ id: string; name: string } | null>(null)
  const bulk = useBulkAction()

  const filtered = useMemo(
    () => sortRows(filterByTitle(folders, query), sort, (folder, key) => folderSortValue(folder, key, counts)),
    [folders, query, sort, counts],
  )
  const paging = useClientPaging(foldersAllViewDefaultPerPage, filtered.length)
  const { page, perPage } = paging
  const pageRows = rowsOfPage(filtered, page, perPage)
  const selectable = !isShared || isInstructor
  const showRecordColumn = isShared && folders.some((folder) => folderPermissions(folder).canRecord)
  const { allSelected, someSelected } = selectAllState(
    pageRows.map((folder) => folder.localId),
    selected,
  )
  const searching = query.trim() !== ''
  const columns = isShared ? sharedFolderColumns({ showRecord: showRecordColumn, sortOwners: false }) : ownFolderColumns

  const archiveOne = async (id: string) => {
    try {
      const outcome = await props.onArchiveFolder(id)
      if (outcome !== false) toast.success(t('toast.folderArchived'))
    } catch (error) {
      log.warn('Failed to archive folder', error)
      toast.error(t('toast.folderArchiveFailed'))
    }
  }
  const archiveSelected = async () => {
    const ids = [...selected]
    const failedIds = await bulk.runEach(t('dashboard.archiving', { count: ids.length }), ids, props.onArchiveFolder)
    if (failedIds.length === 0) clear()
    else {
      log.warn('Failed to archive folders', { failedIds })
      toast.error(t('toast.foldersArchiveFailed', { count: failedIds.length }))
    }
  }
  const openRename = (id: string) => {
    const folder = filtered.find((candidate) => candidate.localId === id)
    if (folder) setRenameTarget({ id, name: folder.title })
  }
  const { onLoadAccess } = props
  const share = onLoadAccess
    ? (id: string) => {
        const folder = filtered.find((candidate) => candidate.localId === id)
        if (folder) setShareTarget({ id, name: folder.title })
      }
    : undefined
  const selectAll = (checked: boolean) => replace(checked ? pageRows.map((folder) => folder.localId) : [])
  const selectAllLabel = t('dashboard.selectAll', { title })

  const itemProps = (folder: Folder) => ({
    folder,
    sessionCount: counts[folder.localId] ?? 0,
    selected: selected.has(folder.localId),
    isReadOnly: isShared && !isInstructor,
    onSelectChange: (checked: boolean) => toggle(folder.localId, checked),
    onDrop: () => {},
    onClick: props.onNavigateToFolder,
    onOpen: props.onNavigateToFolder,
    onArchive: (id: string) => void archiveOne(id),
    onRename: openRename,
    onRecord: props.onRecord,
    onShare: share,
  })

  const empty = (
    <EmptyState
      variant="grid"
      title={searching ? t('common.noResults') : t('dashboard.noFolders')}
      description={searching ? t('common.nothingMatched', { query }) : t('dashboard.noFoldersDescription')}
    />
  )

  let content
  if (props.loading && folders.length === 0) content = <TableSkeleton rows={perPage} />
  else if (filtered.length === 0) content = empty
  else if (view === 'grid')
    content = (
      <div>
        {selectable && (
          <SelectAllLine
            label={selectAllLabel}
            allSelected={allSelected}
            someSelected={someSelected}
            onSelectAll={selectAll}
          />
        )}
        <CardGrid>
          {pageRows.map((folder) => (
            <FolderCard key={folder.localId} {...itemProps(folder)} />
          ))}
        </CardGrid>
      </div>
    )
  else
    content = (
      <ListTable
        label={title}
        columns={columns}
        sort={sort}
        onSortChange={setSort}
        leading={
          selectable ? (
            <SelectAllBox
              label={selectAllLabel}
              allSelected={allSelected}
              someSelected={someSelected}
              onSelectAll={selectAll}
              inTable
            />
          ) : (
            <span className="sr-only">{t('dashboard.select')}</span>
          )
        }
      >
        {pageRows.map((folder) => (
          <FolderRow
            key={folder.localId}
            {...itemProps(folder)}
            showRecordAction={showRecordColumn}
            currentUserName={props.currentUserName}
          />
        ))}
      </ListTable>
    )

  const { onGrantAccess, onRevokeAccess, onSearchStudents, onInviteStudents } = props
  return (
    <div className="relative flex min-h-full flex-col p-4 sm:p-8">
      <ListPageHeader
        title={title}
        onBack={props.onNavigateBack}
        view={view}
        onViewChange={setView}
        query={query}
        onQueryChange={(next) => {
          setQuery(next)
          paging.setPage(1)
        }}
        searchPlaceholder={t('dashboard.searchPlaceholder')}
        searchLabel={t('dashboard.searchAriaLabel')}
      />
      <TooltipProvider delayDuration={300}>
        <div className="flex-1">{content}</div>
      </TooltipProvider>
      {filtered.length > 0 && <ClientPager paging={paging} count={filtered.length} />}
      <SelectionActionsBar
        selectedCount={selected.size}
        isLoading={bulk.busy}
        loadingLabel={bulk.busyLabel}
        onClearSelection={clear}
        onRename={() => {
          if (first !== undefined) openRename(first)
        }}
        onArchive={() => void archiveSelected()}
      />
      <RenameTargetDialog
        target={renameTarget}
        itemType="folder"
        onRename={props.onRenameFolder}
        onDone={() => setRenameTarget(null)}
      />
      {shareTarget && onLoadAccess && onGrantAccess && onRevokeAccess && onSearchStudents && onInviteStudents && (
        <ShareFolderDialog
          open
          onToggleDialog={(open) => {
            if (!open) setShareTarget(null)
          }}
          folderId={shareTarget.id}
          folderTitle={shareTarget.name}
          onLoadAccess={onLoadAccess}
          onGrantAccess={onGrantAccess}
          onRevokeAccess={onRevokeAccess}
          onSearch={onSearchStudents}
          onInviteStudents={onInviteStudents}
        />
      )}
    </div>
  )
}
