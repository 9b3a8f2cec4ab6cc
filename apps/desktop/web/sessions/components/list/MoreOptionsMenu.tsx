import { EllipsisVertical, type LucideIcon } from 'lucide-react'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import {
  Popover,
  PopoverContent,
  PopoverTrigger,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  cn,
} from '../../../ui'

/** The more-options button and its panel, headed by the item's title; the entries are the children. */
export function MoreOptionsMenu({
  title,
  children,
  withTooltip,
  limitHeight,
  triggerClassName,
  panelClassName,
}: {
  title: string
  children: ReactNode
  /** Rows show "More options" beside the button; cards do not. */
  withTooltip: boolean
  /** A row's panel scrolls within the space the window leaves it. */
  limitHeight: boolean
  triggerClassName?: string
  panelClassName?: string
}) {
  const { t } = useTranslation()
  const trigger = (
    <PopoverTrigger asChild>
      <button
        type="button"
        tabIndex={-1}
        aria-label={t('dashboard.moreOptions', { title })}
        // The primitive would announce a pop-up; the rows' button carries no such attribute.
        aria-haspopup={undefined}
        className={cn('inline-flex h-8 w-8 items-center justify-center rounded-md hover:bg-accent', triggerClassName)}
      >
        <EllipsisVertical className="h-4 w-4" aria-hidden="true" />
      </button>
    </PopoverTrigger>
  )
  return (
    <Popover>
      {withTooltip ? (
        <TooltipProvider>
          <Tooltip>
            <TooltipTrigger asChild>{trigger}</TooltipTrigger>
            <TooltipContent side="left">{t('common.moreOptions')}</TooltipContent>
          </Tooltip>
        </TooltipProvider>
      ) : (
        trigger
      )}
      <PopoverContent
        side="left"
        align="start"
        sideOffset={8}
        className={cn(
          'w-auto gap-1 p-1.5',
          panelClassName,
          limitHeight && 'max-h-(--radix-popover-content-available-height) overflow-y-auto',
        )}
        onClick={(event) => event.stopPropagation()}
      >
        <p className="truncate px-2 pt-1 text-xs font-semibold text-muted-foreground uppercase">{title}</p>
        <MenuRule />
        {children}
      </PopoverContent>
    </Popover>
  )
}

export function MenuEntry({
  icon: Icon,
  label,
  ariaLabel,
  onSelect,
  className,
}: {
  icon: LucideIcon
  label: string
  ariaLabel?: string
  onSelect: () => void
  className?: string
}) {
  return (
    <button
      type="button"
      aria-label={ariaLabel}
      className={cn(
        'flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-base font-medium hover:bg-accent',
        className,
      )}
      onClick={onSelect}
    >
      <Icon className="h-4 w-4 text-muted-foreground" aria-hidden="true" />
      {label}
    </button>
  )
}

export function MenuRule() {
  return <hr className="my-1 border-border" />
}
