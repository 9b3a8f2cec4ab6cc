import { ChevronRight, type LucideIcon } from 'lucide-react'
import type { ButtonHTMLAttributes } from 'react'
import { useTranslation } from 'react-i18next'
import { Tooltip, TooltipContent, TooltipTrigger, cn, focusRingClass } from '../../../ui'

/** A section's stand-in on a narrow window: its title, its count and View All. */
export function SectionLinkButton({
  title,
  count,
  onViewAll,
}: {
  title: string
  count: number
  onViewAll: () => void
}) {
  const { t } = useTranslation()
  return (
    <button
      type="button"
      aria-label={t('common.viewAllLabel', { title })}
      className={cn(
        'flex w-full items-center justify-between rounded-xl border bg-card px-4 py-3 hover:bg-accent',
        focusRingClass,
      )}
      onClick={onViewAll}
    >
      <span className="font-semibold">
        {title} <span className="text-muted-foreground tabular-nums">({count})</span>
      </span>
      <span className="flex items-center gap-1 text-sm text-primary">
        {t('common.viewAll')}
        <ChevronRight className="h-4 w-4" aria-hidden="true" />
      </span>
    </button>
  )
}

export interface ActionCardProps {
  label: string
  subtitle?: string
  tooltip: string
  icon: LucideIcon
  onClick: () => void
  className?: string
  buttonAttributes?: ButtonHTMLAttributes<HTMLButtonElement> & Record<`data-${string}`, string>
}

/**
 * One of the dashboard's big action buttons; needs a tooltip provider around it. Its name is
 * its words as shown, the subtitle included where it shows.
 */
export function ActionCard({
  label,
  subtitle,
  tooltip,
  icon: Icon,
  onClick,
  className,
  buttonAttributes,
}: ActionCardProps) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <button
          {...buttonAttributes}
          type="button"
          onClick={onClick}
          className={cn(
            'group flex w-full flex-col items-center gap-2 rounded-xl p-4 text-center sm:w-56 sm:flex-row sm:text-left',
            'motion-safe:transition-transform motion-safe:hover:-translate-y-0.5 hover:shadow-lg motion-safe:active:scale-95',
            focusRingClass,
            className,
          )}
        >
          <span className="inline-flex h-10 w-10 shrink-0 items-center justify-center rounded-lg bg-pastel-foreground/12 sm:h-11 sm:w-11">
            <Icon className="h-6 w-6 transition-transform duration-200 group-hover:rotate-12" aria-hidden="true" />
          </span>
          <span className="flex flex-col">
            <span className="font-bold">{label}</span>
            {subtitle && <span className="hidden text-xs sm:inline">{subtitle}</span>}
          </span>
        </button>
      </TooltipTrigger>
      <TooltipContent side="bottom" sideOffset={6}>
        {tooltip}
      </TooltipContent>
    </Tooltip>
  )
}
