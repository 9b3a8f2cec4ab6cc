import { useRef } from 'react'
import { useTranslation } from 'react-i18next'
import { isDesktop } from '../../../core/platform'
import { TableCell, TableRow, cn, formatDateTime } from '../../../ui'
import { checkboxColumnClass, rowCellClass, rowEndCellClass, rowStartCellClass } from '../../lists/rowClasses'
import { useRowKeyboardNav } from '../../lists/useRowKeyboardNav'
import { RowCheckbox } from '../list/RowCheckbox'
import { RowSelectCell } from '../list/RowSelectCell'
import { NotesStatusBadge } from './NotesStatusBadge'
import { SessionActionsMenu } from './SessionActionsMenu'
import { SessionDragHandle, SessionDragPreview } from './sessionDragParts'
import { DurationLine, MediaTile, SupplementaryUpload, sessionAccessibleLabel } from './sessionDisplay'
import type { SessionItemProps } from './sessionItemProps'

const stop = (event: { stopPropagation: () => void }) => event.stopPropagation()

export interface SessionRowProps extends SessionItemProps {
  showSharedByColumn?: boolean
}

/** One session in the list view; it holds no data and calls the list for every action. */
export function SessionRow(props: SessionRowProps) {
  const { session, selected, onDragStart, isReadOnly = false, noteStatus = 'none', showSharedByColumn = false } = props
  const { t } = useTranslation()
  const rowRef = useRef<HTMLTableRowElement>(null)
  const previewRef = useRef<HTMLDivElement>(null)
  const id = session.localId
  const keyboard = useRowKeyboardNav(
    rowRef,
    () => props.onOpen(id),
    isReadOnly ? undefined : () => props.onSelectChange(!selected),
  )
  const cell = rowCellClass({ selected })

  return (
    <TableRow
      ref={rowRef}
      tabIndex={0}
      aria-label={sessionAccessibleLabel(session)}
      className="group border-0 hover:bg-transparent cursor-pointer"
      onClick={() => props.onOpen(id)}
      {...keyboard}
    >
      <TableCell className={checkboxColumnClass} onClick={stop} />
      <TableCell className={cn(cell, rowStartCellClass)}>
        <div className="flex min-w-0 items-center gap-3">
          <RowSelectCell
            checkbox={
              isReadOnly ? undefined : (
                <RowCheckbox
                  checked={selected}
                  disabled={props.selectDisabled}
                  onCheckedChange={props.onSelectChange}
                  ariaLabel={t('dashboard.selectSession', { title: session.title })}
                />
              )
            }
            dragHandle={
              onDragStart && !isReadOnly ? (
                <SessionDragHandle previewRef={previewRef} onDragStart={(event) => onDragStart(event, id)} />
              ) : undefined
            }
          />
          <MediaTile session={session} className="hidden xs:inline-flex" />
          <div className="flex min-w-0 flex-col">
            <span className={cn('truncate text-base font-medium', showSharedByColumn && 'max-[544px]:max-w-40')}>
              {session.title}
            </span>
            <DurationLine session={session} />
          </div>
        </div>
      </TableCell>
      <TableCell className={cn(cell, 'hidden w-36 md:table-cell')}>
        {noteStatus === 'none' ? (
          <span className="text-muted-foreground">-</span>
        ) : (
          <NotesStatusBadge status={noteStatus} />
        )}
      </TableCell>
      <TableCell className={cn(cell, 'hidden w-48 md:table-cell')} onClick={stop}>
        <SupplementaryUpload session={session} onSupplementary={() => props.onSupplementary(id)} iconOnly={false} />
      </TableCell>
      {showSharedByColumn && (
        <TableCell className={cn(cell, 'hidden w-36 min-[546px]:table-cell')}>
          <span className="block truncate">{props.sharedBy ?? '-'}</span>
        </TableCell>
      )}
      <TableCell className={cn(cell, 'hidden w-44 whitespace-nowrap text-muted-foreground sm:table-cell')}>
        {formatDateTime(session.originalCreatedAt)}
      </TableCell>
      <TableCell className={cn(cell, rowEndCellClass, 'w-14')} onClick={stop}>
        <SessionActionsMenu item={props} inRow showDesktopLink={!isDesktop} />
      </TableCell>
      <TableCell className="h-0 w-0 overflow-hidden p-0">
        <SessionDragPreview ref={previewRef} session={session} />
      </TableCell>
    </TableRow>
  )
}
