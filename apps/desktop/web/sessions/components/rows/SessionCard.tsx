import { CalendarDays } from 'lucide-react'
import { useRef } from 'react'
import { useTranslation } from 'react-i18next'
import { Card, CardAction, CardContent, CardHeader, CardTitle, cn, focusRingClass, formatDateTime } from '../../../ui'
import { useRowKeyboardNav } from '../../lists/useRowKeyboardNav'
import { CardCheckbox } from '../list/CardCheckbox'
import { NotesStatusBadge } from './NotesStatusBadge'
import { SessionActionsMenu } from './SessionActionsMenu'
import { SessionDragHandle, SessionDragPreview } from './sessionDragParts'
import { DurationLine, MediaTile, SupplementaryUpload, sessionAccessibleLabel } from './sessionDisplay'
import type { SessionItemProps } from './sessionItemProps'

const stop = (event: { stopPropagation: () => void }) => event.stopPropagation()

/** One session in the grid view. */
export function SessionCard(props: SessionItemProps) {
  const { session, selected, onDragStart, isReadOnly = false, selectDisabled = false } = props
  const { t } = useTranslation()
  const cardRef = useRef<HTMLDivElement>(null)
  const previewRef = useRef<HTMLDivElement>(null)
  const id = session.localId
  // Unlike the row, the card leaves Space alone while its checkbox is disabled.
  const keyboard = useRowKeyboardNav(
    cardRef,
    () => props.onOpen(id),
    isReadOnly || selectDisabled ? undefined : () => props.onSelectChange(!selected),
    'button',
  )

  return (
    <Card
      ref={cardRef}
      tabIndex={0}
      aria-label={sessionAccessibleLabel(session)}
      aria-selected={selected}
      className={cn(
        'group relative cursor-pointer gap-3 border-t-2 border-t-primary/50 py-4',
        selected ? 'bg-card/60 ring-1 ring-primary/30' : 'hover:bg-card/70 focus-within:bg-card/70',
        focusRingClass,
      )}
      onClick={() => props.onOpen(id)}
      {...keyboard}
    >
      {!isReadOnly && (
        <CardCheckbox
          checked={selected}
          disabled={selectDisabled}
          ariaLabel={t('dashboard.selectSession', { title: session.title })}
          onCheckedChange={props.onSelectChange}
        />
      )}
      <CardHeader className="items-center">
        <div className="flex min-w-0 items-center gap-3">
          {onDragStart && !isReadOnly && (
            <SessionDragHandle previewRef={previewRef} onDragStart={(event) => onDragStart(event, id)} />
          )}
          <MediaTile session={session} />
          <div className="flex min-w-0 flex-col gap-1">
            <CardTitle className="truncate group-hover:underline">{session.title}</CardTitle>
            <DurationLine session={session} />
          </div>
        </div>
        <CardAction onClick={stop}>
          <SessionActionsMenu item={props} inRow={false} showDesktopLink />
        </CardAction>
      </CardHeader>
      <CardContent className="flex flex-col gap-2 text-sm">
        <NotesStatusBadge status={props.noteStatus ?? 'none'} />
        <SupplementaryUpload session={session} onSupplementary={() => props.onSupplementary(id)} iconOnly />
        <span className="flex items-center gap-2 text-muted-foreground">
          <CalendarDays className="h-4 w-4" aria-hidden="true" />
          {formatDateTime(session.originalCreatedAt)}
        </span>
        {props.sharedBy && <span className="truncate text-muted-foreground">{props.sharedBy}</span>}
      </CardContent>
      <SessionDragPreview ref={previewRef} session={session} hidden />
    </Card>
  )
}
