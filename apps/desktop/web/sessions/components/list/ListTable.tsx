import { useId, useRef, type KeyboardEvent, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Table, TableBody, TableHead, TableHeader, TableRow } from '../../../ui'
import type { SortState } from '../../lists/sortRows'
import { rowControls, setControlsTabIndex } from '../../lists/useRowKeyboardNav'
import { ColumnHeading, type TableColumn } from './ListHeadings'

export interface ListTableProps {
  /** The table's accessible name; also names its header row. */
  label: string
  /** The screen-reader caption; none leaves the table without one. */
  description?: string
  columns: TableColumn[]
  sort?: SortState
  onSortChange?: (sort: SortState) => void
  /** What the first heading carries before its label: the select-all box, or a hidden label. */
  leading?: ReactNode
  children?: ReactNode
}

/**
 * The table of a list: a header row that is one tab stop (Enter or Tab goes into its
 * controls, Escape back out), the columns' headings, and the rows given.
 */
export function ListTable({ label, description, columns, sort, onSortChange, leading, children }: ListTableProps) {
  const { t } = useTranslation()
  const captionId = useId()
  const headerRowRef = useRef<HTMLTableRowElement>(null)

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

  return (
    <Table
      aria-label={label}
      aria-describedby={description ? captionId : undefined}
      className="border-separate border-spacing-y-2"
    >
      {description && (
        <caption id={captionId} className="sr-only">
          {description}
        </caption>
      )}
      <TableHeader>
        <TableRow
          ref={headerRowRef}
          tabIndex={0}
          aria-label={t('dashboard.tableHeadersLabel', { label })}
          className="border-border hover:bg-transparent"
          onKeyDown={onHeaderKeyDown}
          onFocus={(event) => {
            if (event.target === headerRowRef.current) setControlsTabIndex(rowControls(headerRowRef.current), -1)
          }}
        >
          <TableHead className="w-0 p-0 sm:p-0 md:p-0" />
          {columns.map((column, index) => (
            <ColumnHeading
              key={column.key}
              column={column}
              first={index === 0}
              sort={sort}
              onSortChange={onSortChange}
              leading={index === 0 ? leading : undefined}
            />
          ))}
          <TableHead>{t('dashboard.actions')}</TableHead>
        </TableRow>
      </TableHeader>
      <TableBody>{children}</TableBody>
    </Table>
  )
}
