// Sessions: the API client, the session store and prefetch cache, and the list building
// blocks that every list of sessions and folders is made of.
export * from './api/sessionRecords'
export * from './api/sessionListQuery'
export * from './api/sessionsApi'
export * from './api/sessionDetail'
export * from './api/noteTakerInfo'
export * from './api/voicesApi'
export * from './api/waveformApi'
export {
  createBookmark,
  deleteBookmark,
  listBookmarks,
  parseBookmarkColour,
  toBookmark,
  updateBookmarkColour,
  type UploadBookmark,
} from './api/bookmarksApi'
export { createBookmarksBatch } from './api/bookmarksBatch'
export { InvalidIdError, checkedId, isAcceptedId } from './api/pathIds'
export * from './store'
export * from './lists/sortRows'
export * from './lists/useSortState'
export * from './lists/paging'
export { useBoundedPage } from './lists/useBoundedPage'
export * from './lists/rowClasses'
export * from './lists/useRowKeyboardNav'
export * from './lists/folderPermissions'
export { folderCreatedAt } from './lists/folderDates'
export * from './lists/notesStatus'
export * from './lists/sessionFacts'
export * from './lists/sectionIds'
export { selectAllState } from './lists/selectAll'
export { ariaSortValue, sortIcon, sortTooltipLabel } from './components/list/sortAffordances'
export { RowCheckbox, type RowCheckboxProps } from './components/list/RowCheckbox'
export { RowSelectCell, type RowSelectCellProps } from './components/list/RowSelectCell'
export { PaginationBar, type PaginationBarProps } from './components/list/PaginationBar'
export { ColumnHeading, SelectAllBox, SelectAllLine, type SelectAllBoxProps } from './components/list/ListHeadings'
export { ListTable, type ListTableProps } from './components/list/ListTable'
export {
  CollapsibleTableSection,
  type CollapsibleTableSectionProps,
  type TableColumn,
} from './components/sections/CollapsibleTableSection'
export { ViewToggle, type ListView } from './components/sections/ViewToggle'
export { SelectionActionsBar, SelectionBar, type SelectionActionsBarProps } from './components/sections/SelectionBars'
export { Skeleton, TableSkeleton } from './components/sections/Skeleton'
export { ActionCard, SectionLinkButton, type ActionCardProps } from './components/sections/dashboardButtons'
export { SessionRow, type SessionRowProps } from './components/rows/SessionRow'
export { SessionCard } from './components/rows/SessionCard'
export type { SessionItemProps } from './components/rows/sessionItemProps'
export { SessionMediaIcon } from './components/rows/SessionMediaIcon'
export { NotesStatusBadge } from './components/rows/NotesStatusBadge'
export { sessionTableColumns, sessionTableWidth } from './components/rows/sessionTableColumns'
export { EmptyState, type EmptyStateProps } from './components/rows/EmptyState'
export { copySessionId } from './components/rows/copySessionId'
export { sessionDragType } from './components/rows/sessionDragParts'
export { CardCheckbox } from './components/list/CardCheckbox'
export { MenuEntry, MenuRule, MoreOptionsMenu } from './components/list/MoreOptionsMenu'
