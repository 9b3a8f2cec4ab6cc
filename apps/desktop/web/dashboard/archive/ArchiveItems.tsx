import { ArchiveRestore, AudioLines, CalendarDays, Folder as FolderIcon } from 'lucide-react'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import type { Folder, Session } from '../../core/records'
import {
  RowCheckbox,
  RowSelectCell,
  SessionMediaIcon,
  folderCreatedAt,
  rowCellClass,
  rowEndCellClass,
  rowStartCellClass,
} from '../../sessions'
import {
  Button,
  Card,
  CardContent,
  CardHeader,
  CardTitle,
  TableCell,
  TableRow,
  checkboxClass,
  cn,
  formatDateTime,
} from '../../ui'

interface ItemProps {
  onRestore: (localId: string) => void
  isRestoring: boolean
  selected: boolean
  onSelectChange: (checked: boolean) => void
}

interface ItemTexts {
  id: string
  title: string
  checkLabel: string
  restoreLabel: string
}

export const folderDate = (folder: Folder) => formatDateTime(folderCreatedAt(folder))
export const sessionDate = (session: Session) => formatDateTime(session.originalCreatedAt)

function FolderTile({ className }: { className?: string }) {
  return (
    <span
      className={cn(
        'inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg bg-action-folder-bg/25 text-folder-icon',
        className,
      )}
    >
      <FolderIcon className="h-5 w-5" aria-hidden="true" />
    </span>
  )
}

function SessionTile({ session, className }: { session: Session; className?: string }) {
  return (
    <span
      className={cn(
        'inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg bg-primary/10 text-primary',
        className,
      )}
    >
      <SessionMediaIcon uploads={session.uploads} className="h-5 w-5" />
    </span>
  )
}

function RestoreButton({
  ariaLabel,
  onRestore,
  isRestoring,
}: {
  ariaLabel: string
  onRestore: () => void
  isRestoring: boolean
}) {
  const { t } = useTranslation()
  return (
    <Button variant="outline" size="sm" aria-label={ariaLabel} disabled={isRestoring} onClick={onRestore}>
      <ArchiveRestore aria-hidden="true" />
      {t('common.restore')}
    </Button>
  )
}

function ArchivedRow({
  title,
  checkLabel,
  restoreLabel,
  icon,
  subline,
  created,
  id,
  ...props
}: ItemProps & ItemTexts & { icon: ReactNode; subline?: ReactNode; created: string }) {
  const cell = rowCellClass({ selected: props.selected })
  return (
    <TableRow className="border-0 hover:bg-transparent">
      <TableCell className={cn(cell, rowStartCellClass)}>
        <div className="flex items-center gap-3">
          <RowSelectCell
            checkbox={
              <RowCheckbox
                checked={props.selected}
                onCheckedChange={props.onSelectChange}
                ariaLabel={checkLabel}
                tabIndex={0}
              />
            }
          />
          <span className="hidden xs:inline-flex">{icon}</span>
          <span className="flex min-w-0 flex-col">
            <span className="truncate text-base font-medium">{title}</span>
            {subline}
          </span>
        </div>
      </TableCell>
      <TableCell className={cn(cell, 'hidden w-36 text-muted-foreground md:table-cell')}>-</TableCell>
      <TableCell className={cn(cell, 'hidden w-36 text-muted-foreground sm:table-cell')}>-</TableCell>
      <TableCell className={cn(cell, 'hidden w-44 whitespace-nowrap lg:table-cell')}>{created}</TableCell>
      <TableCell className={cn(cell, rowEndCellClass, 'w-32')}>
        <RestoreButton ariaLabel={restoreLabel} isRestoring={props.isRestoring} onRestore={() => props.onRestore(id)} />
      </TableCell>
    </TableRow>
  )
}

/** What a folder's or a session's row and card say about it. */
function useItemTexts(kind: 'folder' | 'session', item: { localId: string; title: string }) {
  const { t } = useTranslation()
  const title = item.title
  return {
    id: item.localId,
    title,
    checkLabel: kind === 'folder' ? t('dashboard.selectFolder', { title }) : t('dashboard.selectSession', { title }),
    restoreLabel: kind === 'folder' ? t('archive.restoreFolder', { title }) : t('archive.restoreSession', { title }),
  }
}

export function ArchivedFolderRow({
  folder,
  sessionCount,
  ...props
}: ItemProps & { folder: Folder; sessionCount: number }) {
  const { t } = useTranslation()
  const subline = (
    <span className="flex items-center gap-1 text-xs text-muted-foreground">
      <AudioLines className="h-3 w-3" aria-hidden="true" />
      {t('common.sessionCount', { count: sessionCount })}
    </span>
  )
  return (
    <ArchivedRow
      {...props}
      {...useItemTexts('folder', folder)}
      icon={<FolderTile />}
      subline={subline}
      created={folderDate(folder)}
    />
  )
}

export function ArchivedSessionRow({ session, ...props }: ItemProps & { session: Session }) {
  return (
    <ArchivedRow
      {...props}
      {...useItemTexts('session', session)}
      icon={<SessionTile session={session} />}
      created={sessionDate(session)}
    />
  )
}

export function CardSelectCheckbox({
  selected,
  onSelectChange,
  ariaLabel,
}: {
  selected: boolean
  onSelectChange: (checked: boolean) => void
  ariaLabel: string
}) {
  return (
    <input
      type="checkbox"
      className={cn(checkboxClass, 'absolute top-3 right-3 z-10')}
      checked={selected}
      aria-label={ariaLabel}
      onChange={(event) => onSelectChange(event.target.checked)}
    />
  )
}

export function RestoreCardButton({
  label,
  ariaLabel,
  onRestore,
  isRestoring,
}: {
  label: string
  ariaLabel: string
  onRestore: () => void
  isRestoring: boolean
}) {
  return (
    <Button variant="outline" className="w-full" aria-label={ariaLabel} disabled={isRestoring} onClick={onRestore}>
      <ArchiveRestore aria-hidden="true" />
      {label}
    </Button>
  )
}

function ArchivedCard({
  title,
  checkLabel,
  restoreLabel,
  icon,
  created,
  id,
  ...props
}: ItemProps & ItemTexts & { icon: ReactNode; created: string }) {
  const { t } = useTranslation()
  return (
    <Card className={cn('relative gap-3 py-4', props.selected ? 'ring-2 ring-inset ring-primary' : 'hover:bg-card/70')}>
      <CardSelectCheckbox selected={props.selected} onSelectChange={props.onSelectChange} ariaLabel={checkLabel} />
      <CardHeader>
        <div className="flex min-w-0 items-center gap-3 pr-6">
          {icon}
          <CardTitle className="truncate">{title}</CardTitle>
        </div>
      </CardHeader>
      <CardContent className="flex flex-col gap-3">
        <span className="flex items-center gap-2 text-sm text-muted-foreground">
          <CalendarDays className="h-4 w-4" aria-hidden="true" />
          {created}
        </span>
        <RestoreCardButton
          label={t('common.restore')}
          ariaLabel={restoreLabel}
          isRestoring={props.isRestoring}
          onRestore={() => props.onRestore(id)}
        />
      </CardContent>
    </Card>
  )
}

export function ArchivedFolderCard({ folder, ...props }: ItemProps & { folder: Folder }) {
  return (
    <ArchivedCard {...props} {...useItemTexts('folder', folder)} icon={<FolderTile />} created={folderDate(folder)} />
  )
}

export function ArchivedSessionCard({ session, ...props }: ItemProps & { session: Session }) {
  return (
    <ArchivedCard
      {...props}
      {...useItemTexts('session', session)}
      icon={<SessionTile session={session} />}
      created={sessionDate(session)}
    />
  )
}
