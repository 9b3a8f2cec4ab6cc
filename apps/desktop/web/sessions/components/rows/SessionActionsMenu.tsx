import { Archive, Copy, EllipsisVertical, ExternalLink, FolderInput, NotebookPen, Pencil, Upload, type LucideIcon } from 'lucide-react'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Popover, PopoverContent, PopoverTrigger, cn } from '../../../ui'
import { hasMedia } from '../../lists/sessionFacts'
import { copyDesktopLink } from './copyDesktopLink'
import type { SessionItemProps } from './sessionItemProps'

type MenuProps = Pick<
  SessionItemProps,
  'session' | 'onOpen' | 'onRename' | 'onCopyId' | 'onSupplementary' | 'onRequestProNotes' | 'onArchive' | 'onMove' | 'onRemoveFromFolder' | 'isReadOnly'
> & {
  showDesktopLink: boolean
  /** The row's panel scrolls within the space the window leaves it. */
  limitHeight: boolean
  triggerClassName?: string
  wrapTrigger?: (trigger: ReactNode) => ReactNode
}

function Entry({ icon: Icon, label, onSelect }: { icon: LucideIcon; label: string; onSelect: () => void }) {
  return (
    <button
      type="button"
      className="flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-base font-medium hover:bg-accent"
      onClick={onSelect}
    >
      <Icon className="h-4 w-4 text-muted-foreground" aria-hidden="true" />
      {label}
    </button>
  )
}

const Rule = () => <hr className="my-1 border-border" />

/** The more-options menu of a session; it asks for no confirmation: that is the list's. */
export function SessionActionsMenu({
  session,
  onOpen,
  onRename,
  onCopyId,
  onSupplementary,
  onRequestProNotes,
  onArchive,
  onMove,
  onRemoveFromFolder,
  isReadOnly = false,
  showDesktopLink,
  limitHeight,
  triggerClassName,
  wrapTrigger = (trigger) => trigger,
}: MenuProps) {
  const { t } = useTranslation()
  const id = session.localId
  return (
    <Popover>
      {wrapTrigger(
        <PopoverTrigger asChild>
          <button
            type="button"
            tabIndex={-1}
            aria-label={t('dashboard.moreOptions', { title: session.title })}
            className={cn('inline-flex h-8 w-8 items-center justify-center rounded-md hover:bg-accent', triggerClassName)}
          >
            <EllipsisVertical className="h-4 w-4" aria-hidden="true" />
          </button>
        </PopoverTrigger>,
      )}
      <PopoverContent
        side="left"
        align="start"
        sideOffset={8}
        className={cn('w-auto min-w-56 max-w-80 gap-1 p-1.5', limitHeight && 'max-h-(--radix-popover-content-available-height) overflow-y-auto')}
        onClick={(event) => event.stopPropagation()}
      >
        <p className="truncate px-2 pt-1 text-xs font-semibold text-muted-foreground uppercase">{session.title}</p>
        <Rule />
        <Entry icon={ExternalLink} label={t('common.open')} onSelect={() => onOpen(id)} />
        {!isReadOnly && (
          <>
            <Entry icon={Pencil} label={t('common.rename')} onSelect={() => onRename(id)} />
            <Rule />
            {hasMedia(session.uploads) && (
              <Entry icon={NotebookPen} label={t('dashboard.requestProNotes')} onSelect={() => onRequestProNotes(id)} />
            )}
            <Entry icon={Upload} label={t('dashboard.addSupplementary')} onSelect={() => onSupplementary(id)} />
            <Rule />
            {onMove && <Entry icon={FolderInput} label={t('common.move')} onSelect={() => onMove(id)} />}
            {onRemoveFromFolder && (
              <Entry icon={FolderInput} label={t('dashboard.removeFromFolder')} onSelect={() => onRemoveFromFolder(id)} />
            )}
            {onArchive && <Entry icon={Archive} label={t('common.archive')} onSelect={() => onArchive(id)} />}
          </>
        )}
        <Rule />
        <Entry icon={Copy} label={t('dashboard.copySessionId')} onSelect={() => onCopyId(id)} />
        {showDesktopLink && <Entry icon={ExternalLink} label={t('dashboard.copyDesktopLink')} onSelect={() => void copyDesktopLink(id)} />}
      </PopoverContent>
    </Popover>
  )
}
