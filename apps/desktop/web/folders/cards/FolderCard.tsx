import { AudioLines, CalendarDays, Users } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { Card, CardAction, CardContent, CardHeader, CardTitle, cn, focusRingClass } from '../../ui'
import { cardOwnerNames, CardCheckbox } from '../../sessions'
import { FolderMenu } from './FolderMenu'
import { OwnerAvatarStack } from './OwnerAvatarStack'
import { FolderIconTile, RecordHereButton, SharedBadge } from './folderParts'
import { folderCreatedDate, useFolderItem, type FolderItemProps } from './useFolderItem'

const stop = (event: { stopPropagation: () => void }) => event.stopPropagation()

function cardStateClass(selected: boolean, dragOver: boolean): string {
  if (dragOver) return 'bg-primary/15 ring-2 ring-inset ring-primary/50'
  if (selected) return 'bg-card/60 ring-1 ring-inset ring-primary/30'
  return 'hover:bg-card/70 focus-within:bg-card/70'
}

/** One folder in the grid view. */
export function FolderCard(props: FolderItemProps) {
  const { folder, selected, onRecord, onRecordLocally } = props
  const { t } = useTranslation()
  const item = useFolderItem<HTMLDivElement>(props, true)
  const owners = item.shared ? cardOwnerNames(folder) : []
  let record: (() => void) | undefined
  if (item.shared) record = item.canRecord && onRecord ? () => onRecord(item.id) : undefined
  else record = onRecordLocally ? () => onRecordLocally(item.id) : undefined

  return (
    <Card
      ref={item.ref}
      tabIndex={0}
      aria-label={t('folder.cardLabel', { title: folder.title })}
      aria-selected={selected}
      className={cn(
        'group relative cursor-pointer gap-3 py-4',
        focusRingClass,
        cardStateClass(selected, item.dragOver),
      )}
      onClick={() => props.onClick(item.id)}
      {...item.keyboard}
      {...item.handlers}
    >
      {!props.isReadOnly && (
        <CardCheckbox
          checked={selected}
          disabled={props.selectDisabled ?? false}
          ariaLabel={t('dashboard.selectFolder', { title: folder.title })}
          onCheckedChange={props.onSelectChange}
        />
      )}
      <CardHeader className="items-center">
        <div className="flex min-w-0 items-center gap-3">
          <FolderIconTile shared={item.shared} />
          <CardTitle className="truncate group-hover:underline">{folder.title}</CardTitle>
        </div>
        <CardAction className="flex flex-col items-end gap-1" onClick={stop}>
          {item.shared && <SharedBadge compactBelowXs={false} />}
          <FolderMenu title={folder.title} inRow={false} items={item.menuItems} />
        </CardAction>
      </CardHeader>
      <CardContent className="flex flex-col text-sm text-muted-foreground">
        <div className="flex flex-col gap-1">
          <span className="flex items-center gap-2">
            <AudioLines className="h-4 w-4" aria-hidden="true" />
            {t('common.sessionCount', { count: props.sessionCount })}
          </span>
          <span className="flex items-center gap-2">
            <CalendarDays className="h-4 w-4" aria-hidden="true" />
            {folderCreatedDate(folder)}
          </span>
          {item.shared && (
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
