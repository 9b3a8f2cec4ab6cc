import { ChevronDown, ChevronRight } from 'lucide-react'
import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import type { ParseKeys } from 'i18next'
import {
  Table,
  TableBody,
  TableHead,
  TableHeader,
  TableRow,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  checkboxClass,
  cn,
  focusRingClass,
} from '../../../ui'
import { sectionSlug } from '../../lists/sectionIds'
import { nextSortState, type SortState } from '../../lists/sortRows'
import { rowControls, setControlsTabIndex } from '../../lists/useRowKeyboardNav'
import { ariaSortValue, sortIcon, sortTooltipLabel } from '../list/sortAffordances'
import { TableSkeleton } from './Skeleton'
import { ViewToggle, type ListView } from './ViewToggle'

/** One header column of a section's table. */
export interface TableColumn {
  key: string
  labelKey: ParseKeys
  sortable?: boolean
  /** Width and breakpoint classes, matching the rows' cells. */
  className?: string
}

export interface CollapsibleTableSectionProps {
  title: string
  count?: number
  children?: ReactNode
  columns: TableColumn[]
  footer?: ReactNode
  allSelected?: boolean
  someSelected?: boolean
  onSelectAll?: (selected: boolean) => void
  selectAllDisabled?: boolean
  sort?: SortState
  onSortChange?: (sort: SortState) => void
  isReadOnly?: boolean
  currentView: ListView
  onViewChange: (view: ListView) => void
  onViewAll: () => void
  loading?: boolean
  loadingRows?: number
}

function SelectAllBox({
  title,
  allSelected,
  someSelected,
  disabled,
  onSelectAll,
  inTable,
}: {
  title: string
  allSelected: boolean
  someSelected: boolean
  disabled: boolean
  onSelectAll: (selected: boolean) => void
  inTable: boolean
}) {
  const { t } = useTranslation()
  const ref = useRef<HTMLInputElement>(null)
  useEffect(() => {
    if (ref.current) ref.current.indeterminate = someSelected && !allSelected
  }, [allSelected, someSelected])
  return (
    <input
      ref={ref}
      type="checkbox"
      className={cn(checkboxClass, disabled && 'opacity-40', disabled && inTable && 'cursor-not-allowed')}
      checked={allSelected}
      disabled={disabled}
      tabIndex={inTable ? -1 : undefined}
      aria-label={t('dashboard.selectAll', { title })}
      onChange={(event) => onSelectAll(event.target.checked)}
      onKeyDown={(event) => {
        if (!inTable || event.key !== 'Enter') return
        event.preventDefault()
        onSelectAll(!allSelected)
      }}
    />
  )
}

/** A titled list section that folds away and shows its rows as a table or as a grid of cards. */
export function CollapsibleTableSection({
  title,
  count,
  children,
  columns,
  footer,
  allSelected = false,
  someSelected = false,
  onSelectAll,
  selectAllDisabled = false,
  sort,
  onSortChange,
  isReadOnly = false,
  currentView,
  onViewChange,
  onViewAll,
  loading = false,
  loadingRows = 5,
}: CollapsibleTableSectionProps) {
  const { t } = useTranslation()
  const [expanded, setExpanded] = useState(true)
  const captionId = useId()
  const headerRowRef = useRef<HTMLTableRowElement>(null)
  const slug = sectionSlug(title)
  const contentId = `${slug}-content`
  const selectAll =
    !isReadOnly && onSelectAll
      ? (inTable: boolean) => (
          <SelectAllBox
            title={title}
            allSelected={allSelected}
            someSelected={someSelected}
            disabled={selectAllDisabled}
            onSelectAll={onSelectAll}
            inTable={inTable}
          />
        )
      : null

  const onHeaderKeyDown = (event: KeyboardEvent<HTMLTableRowElement>) => {
    const row = headerRowRef.current
    if (!row) return
    if (event.target === row) {
      if (event.key !== 'Enter' && !(event.key === 'Tab' && !event.shiftKey)) return
      const controls = rowControls(row)
      if (controls.length === 0) return
      event.preventDefault()
      setControlsTabIndex(controls, 0)
      controls[0]?.focus()
    } else if (event.key === 'Escape') {
      event.preventDefault()
      setControlsTabIndex(rowControls(row), -1)
      row.focus()
    }
  }

  const headerCell = (column: TableColumn, index: number) => {
    const label = t(column.labelKey)
    const sortable = column.sortable === true && onSortChange !== undefined
    const content = sortable ? (
      <Tooltip>
        <TooltipTrigger asChild>
          <button
            type="button"
            tabIndex={-1}
            aria-label={t('dashboard.sortBy', { column: label })}
            className={cn('inline-flex items-center gap-1 rounded', sort?.key === column.key && 'text-foreground', focusRingClass)}
            onClick={() => onSortChange(nextSortState(sort, column.key))}
          >
            {label}
            {sortIcon(sort, column.key)}
          </button>
        </TooltipTrigger>
        <TooltipContent side="bottom" sideOffset={4}>
          {sortTooltipLabel(sort, column.key, label)}
        </TooltipContent>
      </Tooltip>
    ) : (
      label
    )
    return (
      <TableHead
        key={column.key}
        aria-sort={sortable ? ariaSortValue(sort, column.key) : undefined}
        className={cn(
          'pb-2 text-xs font-semibold tracking-wider text-muted-foreground',
          column.className,
          index === 0 && 'pl-0 xs:pl-1 md:pl-2 border-l border-transparent',
        )}
      >
        {index === 0 ? (
          <div className="flex items-center gap-3 pl-5">
            {selectAll?.(true)}
            {content}
          </div>
        ) : (
          content
        )}
      </TableHead>
    )
  }

  return (
    <section aria-label={title}>
      <div className="mb-3 flex items-center justify-between gap-2">
        <button
          type="button"
          aria-expanded={expanded}
          aria-controls={contentId}
          className={cn('flex items-center gap-2 rounded', focusRingClass)}
          onClick={() => setExpanded((value) => !value)}
        >
          <ChevronDown
            className={cn('h-4 w-4 transition-transform duration-200', !expanded && '-rotate-90')}
            aria-hidden="true"
          />
          <h2 id={slug} className="text-lg font-semibold">
            {title}
            {count !== undefined && <span className="ml-1 text-muted-foreground tabular-nums">({count})</span>}
          </h2>
        </button>
        <div className="flex items-center gap-2">
          <button
            type="button"
            aria-label={t('common.viewAllLabel', { title })}
            className={cn('inline-flex items-center gap-1 rounded text-sm text-primary', focusRingClass)}
            onClick={onViewAll}
          >
            {t('common.viewAll')}
            <ChevronRight className="h-4 w-4" aria-hidden="true" />
          </button>
          <ViewToggle view={currentView === 'grid' ? 'grid' : 'list'} onViewChange={onViewChange} />
        </div>
      </div>
      <div className={cn('grid transition-[grid-template-rows] duration-200 ease-out', expanded ? 'grid-rows-[1fr]' : 'grid-rows-[0fr]')}>
        <div id={contentId} className="overflow-hidden">
          {loading ? (
            <TableSkeleton rows={loadingRows} />
          ) : currentView === 'list' ? (
            <TooltipProvider delayDuration={300}>
              <Table aria-label={title} aria-describedby={captionId} className="border-separate border-spacing-y-2">
                <caption id={captionId} className="sr-only">
                  {t('dashboard.tableDescription', { title })}
                </caption>
                <TableHeader>
                  <TableRow
                    ref={headerRowRef}
                    tabIndex={0}
                    aria-label={`${title} table headers, sort controls`}
                    className="border-border hover:bg-transparent"
                    onKeyDown={onHeaderKeyDown}
                    onFocus={(event) => {
                      if (event.target === headerRowRef.current) setControlsTabIndex(rowControls(headerRowRef.current), -1)
                    }}
                  >
                    <TableHead className="w-0 p-0 sm:p-0 md:p-0" />
                    {columns.map(headerCell)}
                    <TableHead>{t('dashboard.actions')}</TableHead>
                  </TableRow>
                </TableHeader>
                <TableBody>{children}</TableBody>
              </Table>
            </TooltipProvider>
          ) : (
            <div>
              {selectAll && (
                <label className="mb-2 flex items-center gap-2 text-sm text-muted-foreground">
                  {selectAll(false)}
                  <span aria-hidden="true">{t('dashboard.selectAll', { title })}</span>
                </label>
              )}
              <div className="grid grid-cols-5 gap-4">{children}</div>
            </div>
          )}
          {footer}
        </div>
      </div>
    </section>
  )
}
