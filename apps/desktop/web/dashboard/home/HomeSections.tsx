import type { DragEvent, ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import type { Folder, Session } from '../../core/records'
import {
  CollapsibleTableSection,
  EmptyState,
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
  selectAllState,
} from '../../sessions'
import { FolderCard, FolderRow } from '../../folders'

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

interface SectionState extends SearchState {
  loading: boolean
  view: ListView
  onViewChange: (view: ListView) => void
  sort: SortState
  onSortChange: (sort: SortState) => void
  perPage: number
  onPageChange: (page: number) => void
  onPerPageChange: (perPage: number) => void
  selected: ReadonlySet<string>
  selectDisabled: boolean
  onSelectChange: (id: string, checked: boolean) => void
  onSelectAll: (ids: Set<string>) => void
  onViewAll: () => void
}

interface Pager {
  page: number
  totalPages: number
  total: number
}

/**
 * The frame both own sections share: header, select-all over `selectableIds`, pager, and
 * the empty state (no match while searching, else the section's own invitation).
 */
function HomeListSection({
  state,
  title,
  count,
  columns,
  selectableIds,
  pager,
  idle,
  children,
}: {
  state: SectionState
  title: string
  count: number
  columns: TableColumn[]
  selectableIds: string[]
  pager: Pager | null
  idle: { title: string; description: string; actionLabel: string; onAction: () => void }
  children: ReactNode[]
}) {
  const { t } = useTranslation()
  // The section's someSelected means at least one row, all of them included.
  const { allSelected, anySelected } = selectAllState(selectableIds, state.selected)
  const emptyTexts = state.searching
    ? {
        title: t('common.noResults'),
        description: t('common.nothingMatched', { query: state.query }),
        actionLabel: t('common.clearSearch'),
        onAction: state.onClearSearch,
      }
    : idle
  return (
    <CollapsibleTableSection
      title={title}
      count={count}
      columns={columns}
      currentView={state.view}
      onViewChange={state.onViewChange}
      onViewAll={state.onViewAll}
      sort={state.sort}
      onSortChange={state.onSortChange}
      allSelected={allSelected}
      someSelected={anySelected}
      selectAllDisabled={state.selectDisabled}
      onSelectAll={(checked) => state.onSelectAll(checked ? new Set(selectableIds) : new Set())}
      loading={state.loading && children.length === 0}
      loadingRows={state.perPage}
      footer={
        pager ? (
          <PaginationBar
            page={pager.page}
            totalPages={pager.totalPages}
            totalCount={pager.total}
            perPage={state.perPage}
            onPageChange={state.onPageChange}
            onPerPageChange={state.onPerPageChange}
            showTotal={false}
          />
        ) : undefined
      }
    >
      {children.length === 0 ? (
        <EmptyState {...emptyTexts} colSpan={sessionTableWidth} variant={state.view === 'grid' ? 'grid' : 'table'} />
      ) : (
        children
      )}
    </CollapsibleTableSection>
  )
}

export interface MyFoldersSectionProps extends SectionState {
  matching: Folder[]
  shown: Folder[]
  counts: Record<string, number>
  page: number
  onNewFolder: () => void
  onDrop: (folderId: string) => void
  onOpen: (folderId: string) => void
  onArchive: (folderId: string) => void
  onRename: (folderId: string) => void
  onRecordIntoFolder: (folderId: string) => void
}

export function MyFoldersSection(props: MyFoldersSectionProps) {
  const { t } = useTranslation()
  const pager =
    !props.searching && props.matching.length > 0
      ? {
          page: props.page,
          totalPages: totalPagesOf(props.matching.length, props.perPage),
          total: props.matching.length,
        }
      : null
  return (
    <HomeListSection
      state={props}
      title={t('dashboard.myFolders')}
      count={props.matching.length}
      columns={folderTableColumns}
      selectableIds={props.matching.map((folder) => folder.localId)}
      pager={pager}
      idle={{
        title: t('dashboard.noFolders'),
        description: t('dashboard.noFoldersDescription'),
        actionLabel: t('dashboard.newFolder'),
        onAction: props.onNewFolder,
      }}
    >
      {props.shown.map((folder) => {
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
        return props.view === 'grid' ? (
          <FolderCard key={folder.localId} {...itemProps} />
        ) : (
          <FolderRow key={folder.localId} {...itemProps} />
        )
      })}
    </HomeListSection>
  )
}

export interface MySessionsSectionProps extends SectionState {
  shown: Session[]
  count: number
  pager: Pager | null
  noteStatuses: ReadonlyMap<string, NotesStatus>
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
  return (
    <HomeListSection
      state={props}
      title={t('dashboard.mySessions')}
      count={props.count}
      columns={sessionTableColumns}
      selectableIds={props.shown.map((session) => session.localId)}
      pager={props.pager}
      idle={{
        title: t('dashboard.noSessions'),
        description: t('dashboard.noSessionsDescription'),
        actionLabel: t('dashboard.newSession'),
        onAction: props.onRecord,
      }}
    >
      {props.shown.map((session) => {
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
    </HomeListSection>
  )
}
