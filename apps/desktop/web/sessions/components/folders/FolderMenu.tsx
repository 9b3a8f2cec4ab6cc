import { Archive, EllipsisVertical, ExternalLink, Mic, Pencil, Users } from 'lucide-react'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Popover, PopoverContent, PopoverTrigger, cn } from '../../../ui'

export interface FolderMenuItems {
  onOpen: () => void
  /** Only below md, where the row's record column is hidden. */
  onRecord?: () => void
  onRename?: () => void
  onShare?: () => void
  onArchive?: () => void
}

const itemClass = 'flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-base font-medium hover:bg-accent'

function Item({ icon, label, ariaLabel, onSelect, className }: { icon: ReactNode; label: string; ariaLabel?: string; onSelect: () => void; className?: string }) {
  return (
    <button type="button" className={cn(itemClass, className)} aria-label={ariaLabel} onClick={onSelect}>
      {icon}
      {label}
    </button>
  )
}

const iconClass = 'h-4 w-4 text-muted-foreground'

/** The more-options panel of a folder row or card. */
export function FolderMenu({
  title,
  items,
  triggerClassName,
  limitHeight,
  wrapTrigger = (trigger) => trigger,
}: {
  title: string
  items: FolderMenuItems
  triggerClassName?: string
  /** The row's panel scrolls within the space the window leaves it. */
  limitHeight: boolean
  wrapTrigger?: (trigger: ReactNode) => ReactNode
}) {
  const { t } = useTranslation()
  const manage = items.onRename !== undefined || items.onArchive !== undefined
  return (
    <Popover>
      {wrapTrigger(
        <PopoverTrigger asChild>
          <button
            type="button"
            tabIndex={-1}
            aria-label={t('dashboard.moreOptions', { title })}
            aria-haspopup={undefined}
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
        className={cn('w-auto min-w-48 max-w-72 gap-1 p-1.5', limitHeight && 'max-h-(--radix-popover-content-available-height) overflow-y-auto')}
        onClick={(event) => event.stopPropagation()}
      >
        <p className="truncate px-2 pt-1 text-xs font-semibold text-muted-foreground uppercase">{title}</p>
        <hr className="my-1 border-border" />
        <Item icon={<ExternalLink className={iconClass} aria-hidden="true" />} label={t('common.open')} onSelect={items.onOpen} />
        {items.onRecord && (
          <Item
            icon={<Mic className={iconClass} aria-hidden="true" />}
            label={t('folder.recordInFolder')}
            onSelect={items.onRecord}
            className="md:hidden"
          />
        )}
        {items.onRename && <Item icon={<Pencil className={iconClass} aria-hidden="true" />} label={t('common.rename')} onSelect={items.onRename} />}
        {items.onShare && (
          <Item
            icon={<Users className={iconClass} aria-hidden="true" />}
            label={t('folder.share.manageButton')}
            ariaLabel={t('folder.share.manageAriaLabel')}
            onSelect={items.onShare}
          />
        )}
        {manage && <hr className="my-1 border-border" />}
        {items.onArchive && <Item icon={<Archive className={iconClass} aria-hidden="true" />} label={t('common.archive')} onSelect={items.onArchive} />}
      </PopoverContent>
    </Popover>
  )
}
