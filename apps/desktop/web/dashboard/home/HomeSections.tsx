import type { DragEvent } from 'react'
import { useTranslation } from 'react-i18next'
import type { Folder, Session } from '../../core/records'
import {
  CollapsibleTableSection,
  EmptyState,
  FolderCard,
  FolderRow,
  PaginationBar,
  SessionCard,
  SessionRow,
  sessionTableColumns,
  sessionTableWidth,
  totalPagesOf,
  type ListView,
  type NotesStatus,
  type SortState,
  type TableColumn,
} from '../../sessions'
import { selectAllState } from './homeRules'

export const folderTableColumns: TableColumn[] = [
  { labelKey: 'dashboard.name', key: 'name', sortable: true },
  { labelKey: 'dashboard.record', key: 'actions', className: 'w-44' },
  { labelKey: 'dashboard.sessions', key: 'sessions', sortable: true, className: 'w-36 hidden xs:table-cell' },
  { labelKey: 'dashboard.created', key: 'created', sortable: true, className: 'w-40 hidden sm:table-cell' },
]

interface SearchState {
  searching: boolean
  query: string
  onClearSearch: () => void
}

export interface MyFoldersSectionProps extends SearchState {
  matching: Folder[]
  shown: Folder[]
  counts: Record<string, number>
  loading: boolean
  view: ListView
  onViewChange: (view: ListView) => void
  sort: SortState
  onSortChange: (sort: SortState) => void
  page: number
  perPage: number
  onPageChange: (page: number) => void
  onPerPageChange: (perPage: number) => void
  selected: ReadonlySet<string>
  selectDisabled: boolean
  onSelectChange: (id: string, checked: boolean) => void
  onSelectAll: (ids: Set<string>) => void
  onViewAll: () => void
  onNewFolder: () => void
  onDrop: (folderId: string) => void
  onOpen: (folderId: string) => void
  onArchive: (folderId: string) => void
  onRename: (folderId: string) => void
  onRecordIntoFolder: (folderId: string) => void
}

export function MyFoldersSection(props: MyFoldersSectionProps) {
  const { t } = useTranslation()
  const ids = props.matching.map((folder) => folder.localId)
  const { allSelected, someSelected } = selectAllState(ids, props.selected)
  const grid = props.view === 'grid'
  const empty = props.searching ? (
    <EmptyState
      title={t('common.noResults')}
      description={t('common.nothingMatched', { query: props.query })}
      actionLabel={t('common.clearSearch')}
      onAction={props.onClearSearch}
      colSpan={6}
      variant={props.view === 'grid' ? 'grid' : 'table'}
    />
  ) : (
    <EmptyState
      title={t('dashboard.noFolders')}
      description={t('dashboard.noFoldersDescription')}
      actionLabel={t('dashboard.newFolder')}
      onAction={props.onNewFolder}
      colSpan={6}
      variant={props.view === 'grid' ? 'grid' : 'table'}
    />
  )
  return (
    <CollapsibleTableSection
      title={t('dashboard.myFolders')}
      count={props.matching.length}
      columns={folderTableColumns}
      currentView={props.view}
      onViewChange={props.onViewChange}
      onViewAll={props.onViewAll}
      sort={props.sort}
      onSortChange={props.onSortChange}
      allSelected={allSelected}
      someSelected={someSelected}
      selectAllDisabled={props.selectDisabled}
      onSelectAll={(checked) => props.onSelectAll(checked ? new Set(ids) : new Set())}
      loading={props.loading && props.matching.length === 0}
      loadingRows={props.perPage}
      footer={
        !props.searching && props.matching.length > 0 ? (
          <PaginationBar
            page={props.page}
            totalPages={totalPagesOf(props.matching.length, props.perPage)}
            totalCount={props.matching.length}
            perPage={props.perPage}
            onPageChange={props.onPageChange}
            onPerPageChange={props.onPerPageChange}
            showTotal={false}
          />
        ) : undefined
      }
    >
      {props.shown.length === 0
        ? empty
        : props.shown.map((folder) => {
            const itemProps = {
              folder,
              sessionCount: props.counts[folder.localId] ?? 0,
              selected: props.selected.has(folder.localId),
              selectDisabled: props.selectDisabled,
              onSelectChange: (checked: boolean) => props.onSelectChange(folder.localId, checked),
              onDrop: props.onDrop,
              onClick: props.onOpen,
              onOpen: props.onOpen,
              onArchive: props.onArchive,
              onRename: props.onRename,
              onRecordLocally: props.onRecordIntoFolder,
            }
            return grid ? <FolderCard key={folder.localId} {...itemProps} /> : <FolderRow key={folder.localId} {...itemProps} />
          })}
    </CollapsibleTableSection>
  )
}

export interface MySessionsSectionProps extends SearchState {
  shown: Session[]
  count: number
  loading: boolean
  view: ListView
  onViewChange: (view: ListView) => void
  sort: SortState
  onSortChange: (sort: SortState) => void
  pager: { page: number; totalPages: number; total: number } | null
  perPage: number
  onPageChange: (page: number) => void
  onPerPageChange: (perPage: number) => void
  selected: ReadonlySet<string>
  selectDisabled: boolean
  onSelectChange: (id: string, checked: boolean) => void
  onSelectAll: (ids: Set<string>) => void
  noteStatuses: ReadonlyMap<string, NotesStatus>
  onViewAll: () => void
  onRecord: () => void
  onOpen: (id: string) => void
  onRename: (id: string) => void
  onCopyId: (id: string) => void
  onSupplementary: (id: string) => void
  onRequestProNotes: (id: string) => void
  onArchive: (id: string) => void
  onMove: (id: string) => void
  onDragStart: (event: DragEvent, id: string) => void
}

export function MySessionsSection(props: MySessionsSectionProps) {
  const { t } = useTranslation()
  const ids = props.shown.map((session) => session.localId)
  const { allSelected, someSelected } = selectAllState(ids, props.selected)
  const variant = props.view === 'grid' ? 'grid' : 'table'
  const empty = props.searching ? (
    <EmptyState
      title={t('common.noResults')}
      description={t('common.nothingMatched', { query: props.query })}
      actionLabel={t('common.clearSearch')}
      onAction={props.onClearSearch}
      colSpan={sessionTableWidth}
      variant={variant}
    />
  ) : (
    <EmptyState
      title={t('dashboard.noSessions')}
      description={t('dashboard.noSessionsDescription')}
      actionLabel={t('dashboard.newSession')}
      onAction={props.onRecord}
      colSpan={sessionTableWidth}
      variant={variant}
    />
  )
  return (
    <CollapsibleTableSection
      title={t('dashboard.mySessions')}
      count={props.count}
      columns={sessionTableColumns}
      currentView={props.view}
      onViewChange={props.onViewChange}
      onViewAll={props.onViewAll}
      sort={props.sort}
      onSortChange={props.onSortChange}
      allSelected={allSelected}
      someSelected={someSelected}
      selectAllDisabled={props.selectDisabled}
      onSelectAll={(checked) => props.onSelectAll(checked ? new Set(ids) : new Set())}
      loading={props.loading && props.shown.length === 0}
      loadingRows={props.perPage}
      footer={
        props.pager ? (
          <PaginationBar
            page={props.pager.page}
            totalPages={props.pager.totalPages}
            totalCount={props.pager.total}
            perPage={props.perPage}
            onPageChange={props.onPageChange}
            onPerPageChange={props.onPerPageChange}
            showTotal={false}
          />
        ) : undefined
      }
    >
      {props.shown.length === 0
        ? empty
        : props.shown.map((session) => {
            const itemProps = {
              session,
              selected: props.selected.has(session.localId),
              selectDisabled: props.selectDisabled,
              onSelectChange: (checked: boolean) => props.onSelectChange(session.localId, checked),
              onOpen: props.onOpen,
              onRename: props.onRename,
              onCopyId: props.onCopyId,
              onSupplementary: props.onSupplementary,
              onRequestProNotes: props.onRequestProNotes,
              onArchive: props.onArchive,
              onMove: props.onMove,
              onDragStart: props.onDragStart,
              noteStatus: props.noteStatuses.get(session.localId) ?? 'none',
            }
            return props.view === 'grid' ? (
              <SessionCard key={session.localId} {...itemProps} />
            ) : (
              <SessionRow key={session.localId} {...itemProps} />
            )
          })}
    </CollapsibleTableSection>
  )
}
