import { useEffect, useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import type { Folder } from '../../core/records'
import {
  CollapsibleTableSection,
  EmptyState,
  PaginationBar,
  folderPermissions,
  rowsOfPage,
  sortRows,
  totalPagesOf,
  useBoundedPage,
  unsorted,
  type ListView,
  type SortState,
} from '../../sessions'
import { FolderCard } from '../cards/FolderCard'
import { FolderRow } from '../cards/FolderRow'
import { filterByTitle, folderSortValue, sharedFolderColumns } from './listRules'

const log = createLogger('SharedFoldersSection')

export interface SharedFoldersSectionProps {
  sharedFolders: Folder[]
  sharedFolderSessionCounts: Readonly<Record<string, number>>
  sharedFoldersSyncing: boolean
  isInstructor: boolean
  currentUserName: string
  isSearching: boolean
  searchQuery: string
  selectedSharedFolderIds: ReadonlySet<string>
  selectAllDisabled: boolean
  onSelectChange: (folderId: string, selected: boolean) => void
  onSelectAllChange: (folderIds: Set<string>) => void
  onViewAll: () => void
  onNavigateToFolder: (folderId: string) => void
  onArchiveFolder: (folderId: string) => Promise<void>
  onRenameStart: (target: { id: string; name: string }) => void
  onNavigateToInstructorPodium: (folderId: string) => void
  onDropOnFolder: (folderId: string) => Promise<void>
  onClearSearch: () => void
  onShareDialogOpen: () => void
  onManageSharing?: (folderId: string, title: string) => void
}

/** The dashboard's shared folders: five to a page, sorted and searched by the dashboard's query. */
export function SharedFoldersSection(props: SharedFoldersSectionProps) {
  const {
    sharedFolders,
    sharedFolderSessionCounts: counts,
    isInstructor,
    isSearching,
    searchQuery,
    selectedSharedFolderIds: selected,
  } = props
  const { t } = useTranslation()
  const [sort, setSort] = useState<SortState>(unsorted)
  const [perPage, setPerPage] = useState(5)
  const [view, setView] = useState<ListView>('list')

  const showRecordColumn = useMemo(
    () => sharedFolders.some((folder) => folderPermissions(folder).canRecord),
    [sharedFolders],
  )
  const filtered = useMemo(() => {
    const found = isSearching ? filterByTitle(sharedFolders, searchQuery) : sharedFolders
    return sortRows(found, sort, (folder, key) => folderSortValue(folder, key, counts))
  }, [sharedFolders, isSearching, searchQuery, sort, counts])
  const totalPages = totalPagesOf(filtered.length, perPage)
  const [page, setPage] = useBoundedPage(totalPages)
  useEffect(() => setPage(1), [searchQuery, setPage])
  const pageRows = rowsOfPage(filtered, page, perPage)
  const selectedCount = filtered.filter((folder) => selected.has(folder.localId)).length
  const allSelected = filtered.length > 0 && selectedCount === filtered.length
  const someSelected = selectedCount > 0 && !allSelected
  const title = isInstructor ? t('dashboard.instructorSharedFolders') : t('dashboard.sharedFolders')

  const archive = async (folderId: string) => {
    try {
      await props.onArchiveFolder(folderId)
      toast.success(t('toast.folderArchived'))
    } catch (error) {
      log.warn('Failed to archive shared folder', error)
      toast.error(t('toast.folderArchiveFailed'))
    }
  }
  const rename = (folderId: string) => {
    const folder = sharedFolders.find((candidate) => candidate.localId === folderId)
    if (folder) props.onRenameStart({ id: folderId, name: folder.title })
  }
  const { onManageSharing } = props
  const share = onManageSharing
    ? (folderId: string) => {
        const folder = sharedFolders.find((candidate) => candidate.localId === folderId)
        if (folder) onManageSharing(folderId, folder.title)
      }
    : undefined

  const columns = sharedFolderColumns({ showRecord: showRecordColumn, sortOwners: true })
  const variant = view === 'grid' ? 'grid' : 'table'
  const emptyState = isSearching ? (
    <EmptyState
      variant={variant}
      colSpan={columns.length + 2}
      title={t('common.noResults')}
      description={t('common.nothingMatched', { query: searchQuery })}
      actionLabel={t('common.clearSearch')}
      onAction={props.onClearSearch}
    />
  ) : isInstructor ? (
    <EmptyState
      variant={variant}
      colSpan={columns.length + 2}
      title={t('dashboard.noSharedFoldersInstructor')}
      description={t('dashboard.noSharedFoldersInstructorDescription')}
      actionLabel={t('dashboard.createSharedFolder')}
      onAction={props.onShareDialogOpen}
    />
  ) : (
    <EmptyState
      variant={variant}
      colSpan={columns.length + 2}
      title={t('dashboard.noSharedFolders')}
      description={t('dashboard.noSharedFoldersDescription')}
    />
  )

  const itemProps = (folder: Folder) => ({
    folder,
    sessionCount: counts[folder.localId] ?? 0,
    selected: selected.has(folder.localId),
    isReadOnly: !isInstructor,
    onSelectChange: (checked: boolean) => props.onSelectChange(folder.localId, checked),
    onDrop: (folderId: string) => void props.onDropOnFolder(folderId),
    onClick: props.onNavigateToFolder,
    onOpen: props.onNavigateToFolder,
    onArchive: (folderId: string) => void archive(folderId),
    onRename: rename,
    onRecord: props.onNavigateToInstructorPodium,
    onShare: share,
  })

  return (
    <CollapsibleTableSection
      title={title}
      count={filtered.length}
      columns={columns}
      sort={sort}
      onSortChange={setSort}
      isReadOnly={!isInstructor}
      onViewAll={props.onViewAll}
      allSelected={allSelected}
      someSelected={someSelected}
      onSelectAll={(checked) =>
        props.onSelectAllChange(checked ? new Set(filtered.map((folder) => folder.localId)) : new Set())
      }
      selectAllDisabled={props.selectAllDisabled}
      currentView={view}
      onViewChange={setView}
      loading={props.sharedFoldersSyncing && sharedFolders.length === 0}
      loadingRows={perPage}
      footer={
        !isSearching && filtered.length > 0 ? (
          <PaginationBar
            page={page}
            totalPages={totalPages}
            totalCount={filtered.length}
            perPage={perPage}
            showTotal={false}
            onPageChange={setPage}
            onPerPageChange={(size) => {
              setPerPage(size)
              setPage(1)
            }}
          />
        ) : undefined
      }
    >
      {pageRows.length === 0
        ? emptyState
        : pageRows.map((folder) =>
            view === 'grid' ? (
              <FolderCard key={folder.localId} {...itemProps(folder)} />
            ) : (
              <FolderRow
                key={folder.localId}
                {...itemProps(folder)}
                selectDisabled={props.selectAllDisabled}
                showRecordAction={showRecordColumn}
                currentUserName={props.currentUserName}
              />
            ),
          )}
    </CollapsibleTableSection>
  )
}
