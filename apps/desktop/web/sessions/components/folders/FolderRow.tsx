import { useRef } from 'react'
import { useTranslation } from 'react-i18next'
import type { Folder } from '../../../core/records'
import { TableCell, TableRow, Tooltip, TooltipContent, TooltipProvider, TooltipTrigger, cn, formatDateTime } from '../../../ui'
import { folderPermissions, rowOwnerNames } from '../../lists/folderPermissions'
import { checkboxColumnClass, rowCellClass, rowEndCellClass, rowStartCellClass } from '../../lists/rowClasses'
import { useRowKeyboardNav } from '../../lists/useRowKeyboardNav'
import { RowCheckbox } from '../list/RowCheckbox'
import { RowSelectCell } from '../list/RowSelectCell'
import { FolderMenu } from './FolderMenu'
import { OwnerAvatarStack } from './OwnerAvatarStack'
import { FolderIconTile, RecordHereButton, SharedBadge, useFolderDropTarget } from './folderParts'

export interface FolderItemProps {
  folder: Folder
  sessionCount: number
  selected: boolean
  onSelectChange: (selected: boolean) => void
  onDrop: (localId: string) => void
  onClick: (localId: string) => void
  onOpen: (localId: string) => void
  onArchive: (localId: string) => void
  onRename: (localId: string) => void
  onRecord?: (localId: string) => void
  onRecordLocally?: (localId: string) => void
  onShare?: (localId: string) => void
  selectDisabled?: boolean
  isReadOnly?: boolean
}

export interface FolderRowProps extends FolderItemProps {
  showRecordAction?: boolean
  currentUserName?: string
}

const stop = (event: { stopPropagation: () => void }) => event.stopPropagation()

export function folderCreatedDate(folder: Folder): string {
  return formatDateTime(folder.remoteCreatedAt ?? folder.localCreatedAt)
}

/** One folder in the list view; every action goes back to the list. */
export function FolderRow({
  folder,
  sessionCount,
  selected,
  onSelectChange,
  onDrop,
  onClick,
  onOpen,
  onArchive,
  onRename,
  onRecord,
  onRecordLocally,
  onShare,
  selectDisabled = false,
  isReadOnly = false,
  showRecordAction = false,
  currentUserName,
}: FolderRowProps) {
  const { t } = useTranslation()
  const rowRef = useRef<HTMLTableRowElement>(null)
  const id = folder.localId
  const shared = folder.remoteIsShared
  const { canRecord, canManage } = folderPermissions(folder)
  const { dragOver, handlers } = useFolderDropTarget(isReadOnly, () => onDrop(id))
  const keyboard = useRowKeyboardNav(
    rowRef,
    () => onClick(id),
    isReadOnly ? undefined : () => onSelectChange(!selected),
  )
  const cell = rowCellClass({ selected, dragOver })
  const recordShared = shared && showRecordAction && canRecord && onRecord ? () => onRecord(id) : undefined

  return (
    <TableRow
      ref={rowRef}
      tabIndex={0}
      aria-label={`${folder.title} folder`}
      className="group border-0 hover:bg-transparent cursor-pointer"
      onClick={() => onClick(id)}
      {...keyboard}
      {...handlers}
    >
      <TableCell className={checkboxColumnClass} onClick={stop} />
      <TableCell className={cn(cell, rowStartCellClass)}>
        <div className="flex items-center gap-3">
          <RowSelectCell
            checkbox={
              isReadOnly ? undefined : (
                <RowCheckbox
                  checked={selected}
                  disabled={selectDisabled}
                  onCheckedChange={onSelectChange}
                  ariaLabel={t('dashboard.selectFolder', { title: folder.title })}
                />
              )
            }
          />
          <FolderIconTile shared={shared} className="hidden xs:inline-flex" />
          <span className="max-w-[160px] truncate font-medium group-hover:underline xs:max-w-none">{folder.title}</span>
          {shared && <SharedBadge />}
        </div>
      </TableCell>
      {shared ? (
        <>
          <TableCell className={cn(cell, 'hidden w-44 lg:table-cell')}>
            <OwnerAvatarStack names={rowOwnerNames(folder, currentUserName)} />
          </TableCell>
          <TableCell className={cn(cell, 'hidden w-36 md:table-cell')}>
            {t('dashboard.sharedWithCount', { count: folder.sharedWithCount ?? 0 })}
          </TableCell>
          {showRecordAction && (
            <TableCell className={cn(cell, 'hidden w-44 md:table-cell')}>{recordShared && <RecordHereButton onRecord={recordShared} />}</TableCell>
          )}
        </>
      ) : (
        onRecordLocally && (
          <TableCell className={cn(cell, 'w-44')}>
            <RecordHereButton onRecord={() => onRecordLocally(id)} />
          </TableCell>
        )
      )}
      <TableCell className={cn(cell, 'hidden w-36 xs:table-cell')}>{t('common.sessionCount', { count: sessionCount })}</TableCell>
      <TableCell className={cn(cell, 'hidden w-40 whitespace-nowrap sm:table-cell')}>{folderCreatedDate(folder)}</TableCell>
      <TableCell className={cn(cell, rowEndCellClass, 'w-10')} onClick={stop}>
        <FolderMenu
          title={folder.title}
          limitHeight
          wrapTrigger={(trigger) => (
            <TooltipProvider>
              <Tooltip>
                <TooltipTrigger asChild>{trigger}</TooltipTrigger>
                <TooltipContent side="left">{t('common.moreOptions')}</TooltipContent>
              </Tooltip>
            </TooltipProvider>
          )}
          items={{
            onOpen: () => onOpen(id),
            onRecord: recordShared,
            onRename: canManage ? () => onRename(id) : undefined,
            onShare: canManage && shared && onShare ? () => onShare(id) : undefined,
            onArchive: canManage ? () => onArchive(id) : undefined,
          }}
        />
      </TableCell>
    </TableRow>
  )
}
