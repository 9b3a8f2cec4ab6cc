import { ChevronDown, ChevronRight } from 'lucide-react'
import { useState, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { TooltipProvider, cn, focusRingClass } from '../../../ui'
import { sectionSlug } from '../../lists/sectionIds'
import type { SortState } from '../../lists/sortRows'
import { SelectAllBox, type TableColumn } from '../list/ListHeadings'
import { ListTable } from '../list/ListTable'
import { TableSkeleton } from './Skeleton'
import { ViewToggle, type ListView } from './ViewToggle'

export type { TableColumn }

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
  const slug = sectionSlug(title)
  const contentId = `${slug}-content`
  const selectAll =
    !isReadOnly && onSelectAll
      ? (inTable: boolean) => (
          <SelectAllBox
            label={t('dashboard.selectAll', { title })}
            allSelected={allSelected}
            someSelected={someSelected}
            disabled={selectAllDisabled}
            onSelectAll={onSelectAll}
            inTable={inTable}
          />
        )
      : null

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
      <div
        className={cn(
          'grid transition-[grid-template-rows] duration-200 ease-out',
          expanded ? 'grid-rows-[1fr]' : 'grid-rows-[0fr]',
        )}
      >
        <div id={contentId} className="overflow-hidden">
          {loading ? (
            <TableSkeleton rows={loadingRows} />
          ) : currentView === 'list' ? (
            <TooltipProvider delayDuration={300}>
              <ListTable
                label={title}
                description={t('dashboard.tableDescription', { title })}
                columns={columns}
                sort={sort}
                onSortChange={onSortChange}
                leading={selectAll?.(true)}
              >
                {children}
              </ListTable>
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
