import { useTranslation } from 'react-i18next'
import { TableCell, TableRow, cn } from '../../ui'
import {
  rowOwnerNames,
  checkboxColumnClass,
  rowCellClass,
  rowEndCellClass,
  rowStartCellClass,
  RowCheckbox,
  RowSelectCell,
} from '../../sessions'
import { FolderMenu } from './FolderMenu'
import { OwnerAvatarStack } from './OwnerAvatarStack'
import { FolderIconTile, RecordHereButton, SharedBadge } from './folderParts'
import { folderCreatedDate, useFolderItem, type FolderItemProps } from './useFolderItem'

export interface FolderRowProps extends FolderItemProps {
  showRecordAction?: boolean
  currentUserName?: string
}

const stop = (event: { stopPropagation: () => void }) => event.stopPropagation()

/** One folder in the list view; every action goes back to the list. */
export function FolderRow(props: FolderRowProps) {
  const { folder, selected, onRecord, onRecordLocally, showRecordAction = false } = props
  const { t } = useTranslation()
  const item = useFolderItem<HTMLTableRowElement>(props, false)
  const cell = rowCellClass({ selected, dragOver: item.dragOver })
  const recordShared =
    item.shared && showRecordAction && item.canRecord && onRecord ? () => onRecord(item.id) : undefined

  return (
    <TableRow
      ref={item.ref}
      tabIndex={0}
      aria-label={t('folder.cardLabel', { title: folder.title })}
      className="group border-0 hover:bg-transparent cursor-pointer"
      onClick={() => props.onClick(item.id)}
      {...item.keyboard}
      {...item.handlers}
    >
      <TableCell className={checkboxColumnClass} onClick={stop} />
      <TableCell className={cn(cell, rowStartCellClass)}>
        <div className="flex items-center gap-3">
          <RowSelectCell
            checkbox={
              props.isReadOnly ? undefined : (
                <RowCheckbox
                  checked={selected}
                  disabled={props.selectDisabled}
                  onCheckedChange={props.onSelectChange}
                  ariaLabel={t('dashboard.selectFolder', { title: folder.title })}
                />
              )
            }
          />
          <FolderIconTile shared={item.shared} className="hidden xs:inline-flex" />
          <span className="max-w-[160px] truncate font-medium group-hover:underline xs:max-w-none">{folder.title}</span>
          {item.shared && <SharedBadge />}
        </div>
      </TableCell>
      {item.shared ? (
        <>
          <TableCell className={cn(cell, 'hidden w-44 lg:table-cell')}>
            <OwnerAvatarStack names={rowOwnerNames(folder, props.currentUserName)} />
          </TableCell>
          <TableCell className={cn(cell, 'hidden w-36 md:table-cell')}>
            {t('dashboard.sharedWithCount', { count: folder.sharedWithCount ?? 0 })}
          </TableCell>
          {showRecordAction && (
            <TableCell className={cn(cell, 'hidden w-44 md:table-cell')}>
              {recordShared && <RecordHereButton onRecord={recordShared} />}
            </TableCell>
          )}
        </>
      ) : (
        onRecordLocally && (
          <TableCell className={cn(cell, 'w-44')}>
            <RecordHereButton onRecord={() => onRecordLocally(item.id)} />
          </TableCell>
        )
      )}
      <TableCell className={cn(cell, 'hidden w-36 xs:table-cell')}>
        {t('common.sessionCount', { count: props.sessionCount })}
      </TableCell>
      <TableCell className={cn(cell, 'hidden w-40 whitespace-nowrap sm:table-cell')}>
        {folderCreatedDate(folder)}
      </TableCell>
      <TableCell className={cn(cell, rowEndCellClass, 'w-10')} onClick={stop}>
        <FolderMenu title={folder.title} inRow items={{ ...item.menuItems, onRecord: recordShared }} />
      </TableCell>
    </TableRow>
  )
}
