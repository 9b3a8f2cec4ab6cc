import { useEffect, useRef } from 'react'
import { useTranslation } from 'react-i18next'
import type { ParseKeys } from 'i18next'
import { TableHead, Tooltip, TooltipContent, TooltipTrigger, checkboxClass, cn, focusRingClass } from '../../../ui'
import { nextSortState, type SortState } from '../../lists/sortRows'
import { ariaSortValue, sortIcon, sortTooltipLabel } from './sortAffordances'

/** One header column of a list's table. */
export interface TableColumn {
  key: string
  labelKey: ParseKeys
  sortable?: boolean
  /** Width and breakpoint classes, matching the rows' cells. */
  className?: string
}

export interface SelectAllBoxProps {
  /** The checkbox's accessible name. */
  label: string
  allSelected: boolean
  someSelected: boolean
  disabled?: boolean
  onSelectAll: (selected: boolean) => void
  /** In a table header row, reached through the row's keys rather than Tab. */
  inTable: boolean
}

/** The select-all checkbox of a list, indeterminate while some but not all are selected. */
export function SelectAllBox({
  label,
  allSelected,
  someSelected,
  disabled = false,
  onSelectAll,
  inTable,
}: SelectAllBoxProps) {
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
      aria-label={label}
      onChange={(event) => onSelectAll(event.target.checked)}
      onKeyDown={(event) => {
        if (!inTable || event.key !== 'Enter') return
        event.preventDefault()
        onSelectAll(!allSelected)
      }}
    />
  )
}

/** The select-all line above a grid of cards. */
export function SelectAllLine(props: Omit<SelectAllBoxProps, 'inTable'>) {
  return (
    <label className="mb-2 flex items-center gap-2 text-sm text-muted-foreground">
      <SelectAllBox {...props} inTable={false} />
      <span aria-hidden="true">{props.label}</span>
    </label>
  )
}

/**
 * One heading cell: a sort button with its tooltip when the column sorts and a sort change is
 * given, else the plain label. The first column also carries what `leading` holds (select-all).
 */
export function ColumnHeading({
  column,
  first,
  sort,
  onSortChange,
  leading,
  tabbable = false,
}: {
  column: TableColumn
  first: boolean
  sort?: SortState
  onSortChange?: (sort: SortState) => void
  leading?: React.ReactNode
  /** Sort buttons in the tab order (lists whose header row has no keys of its own). */
  tabbable?: boolean
}) {
  const { t } = useTranslation()
  const label = t(column.labelKey)
  const sortable = column.sortable === true && onSortChange !== undefined
  const content = sortable ? (
    <Tooltip>
      <TooltipTrigger asChild>
        <button
          type="button"
          tabIndex={tabbable ? undefined : -1}
          aria-label={t('dashboard.sortBy', { column: label })}
          className={cn(
            'inline-flex items-center gap-1 rounded',
            sort?.key === column.key && 'text-foreground',
            focusRingClass,
          )}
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
      aria-sort={sortable ? ariaSortValue(sort, column.key) : undefined}
      className={cn(
        'pb-2 text-xs font-semibold tracking-wider text-muted-foreground',
        column.className,
        first && 'pl-0 xs:pl-1 md:pl-2 border-l border-transparent',
      )}
    >
      {first ? (
        <div className="flex items-center gap-3 pl-5">
          {leading}
          {content}
        </div>
      ) : (
        content
      )}
    </TableHead>
  )
}
