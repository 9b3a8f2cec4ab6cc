import { AudioLines, CalendarDays, Users } from 'lucide-react'
import { useRef } from 'react'
import { useTranslation } from 'react-i18next'
import { Card, CardAction, CardContent, CardHeader, CardTitle, checkboxClass, cn, focusRingClass } from '../../../ui'
import { cardOwnerNames, folderPermissions } from '../../lists/folderPermissions'
import { useRowKeyboardNav } from '../../lists/useRowKeyboardNav'
import { FolderMenu } from './FolderMenu'
import { folderCreatedDate, type FolderItemProps } from './FolderRow'
import { OwnerAvatarStack } from './OwnerAvatarStack'
import { FolderIconTile, RecordHereButton, SharedBadge, useFolderDropTarget } from './folderParts'

const stop = (event: { stopPropagation: () => void }) => event.stopPropagation()

function cardStateClass(selected: boolean, dragOver: boolean): string {
  if (dragOver) return 'bg-primary/15 ring-2 ring-inset ring-primary/50'
  if (selected) return 'bg-card/60 ring-1 ring-inset ring-primary/30'
  return 'hover:bg-card/70 focus-within:bg-card/70'
}

/** One folder in the grid view. */
export function FolderCard({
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
}: FolderItemProps) {
  const { t } = useTranslation()
  const cardRef = useRef<HTMLDivElement>(null)
  const id = folder.localId
  const shared = folder.remoteIsShared
  const { canRecord, canManage } = folderPermissions(folder)
  const { dragOver, handlers } = useFolderDropTarget(isReadOnly, () => onDrop(id))
  // Space on the card is always taken; it selects unless the card is read-only.
  const keyboard = useRowKeyboardNav(
    cardRef,
    () => onClick(id),
    () => {
      if (!isReadOnly) onSelectChange(!selected)
    },
    'button',
  )
  const owners = shared ? cardOwnerNames(folder) : []
  const record = shared
    ? canRecord && onRecord
      ? () => onRecord(id)
      : undefined
    : onRecordLocally
      ? () => onRecordLocally(id)
      : undefined

  return (
    <Card
      ref={cardRef}
      tabIndex={0}
      aria-label={`${folder.title} folder`}
      aria-selected={selected}
      className={cn('group relative cursor-pointer gap-3 py-4', focusRingClass, cardStateClass(selected, dragOver))}
      onClick={() => onClick(id)}
      {...keyboard}
      {...handlers}
    >
      {!isReadOnly && (
        <input
          type="checkbox"
          className={cn(
            checkboxClass,
            'absolute top-2 left-2 z-10',
            selected ? 'opacity-100' : 'opacity-0 group-hover:opacity-100 group-focus-within:opacity-100',
            selectDisabled && 'opacity-40 cursor-not-allowed',
          )}
          tabIndex={-1}
          checked={selected}
          disabled={selectDisabled}
          aria-label={t('dashboard.selectFolder', { title: folder.title })}
          onClick={stop}
          onChange={(event) => onSelectChange(event.target.checked)}
        />
      )}
      <CardHeader className="items-center">
        <div className="flex min-w-0 items-center gap-3">
          <FolderIconTile shared={shared} />
          <CardTitle className="truncate group-hover:underline">{folder.title}</CardTitle>
        </div>
        <CardAction className="flex flex-col items-end gap-1" onClick={stop}>
          {shared && <SharedBadge compactBelowXs={false} />}
          <FolderMenu
            title={folder.title}
            limitHeight={false}
            triggerClassName="opacity-0 group-hover:opacity-100 group-focus-within:opacity-100"
            items={{
              onOpen: () => onOpen(id),
              onRename: canManage ? () => onRename(id) : undefined,
              onShare: canManage && shared && onShare ? () => onShare(id) : undefined,
              onArchive: canManage ? () => onArchive(id) : undefined,
            }}
          />
        </CardAction>
      </CardHeader>
      <CardContent className="flex flex-col text-sm text-muted-foreground">
        <div className="flex flex-col gap-1">
          <span className="flex items-center gap-2">
            <AudioLines className="h-4 w-4" aria-hidden="true" />
            {t('common.sessionCount', { count: sessionCount })}
          </span>
          <span className="flex items-center gap-2">
            <CalendarDays className="h-4 w-4" aria-hidden="true" />
            {folderCreatedDate(folder)}
          </span>
          {shared && (
            <span className="flex items-center gap-2">
              <Users className="h-4 w-4" aria-hidden="true" />
              {t('dashboard.sharedWithCount', { count: folder.sharedWithCount ?? 0 })}
            </span>
          )}
        </div>
        {owners.length > 0 && (
          <div className="mt-3">
            <OwnerAvatarStack names={owners} />
          </div>
        )}
        {record && (
          <div className={owners.length > 0 ? 'mt-2' : 'mt-3'} onClick={stop}>
            <RecordHereButton onRecord={record} />
          </div>
        )}
      </CardContent>
    </Card>
  )
}
