import type { LucideIcon } from 'lucide-react'
import type { MouseEvent, ReactNode } from 'react'
import { cn, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'
import { sidebarFocusRing, sidebarItemClass, tooltipSide } from './sidebarClasses'

export interface SidebarItemProps {
  icon: LucideIcon
  iconClassName?: string
  label: string
  collapsed: boolean
  current?: boolean
  onClick: (event: MouseEvent<HTMLButtonElement>) => void
  tour?: string
  /** A tooltip shown even while expanded. */
  tooltip?: string
  children?: ReactNode
}

/** One entry of the sidebar; collapsed, its name moves into its tooltip and accessible name. */
export function SidebarItem({
  icon: Icon,
  iconClassName,
  label,
  collapsed,
  current = false,
  onClick,
  tour,
  tooltip,
  children,
}: SidebarItemProps) {
  const button = (
    <button
      type="button"
      aria-current={current ? 'page' : undefined}
      aria-label={collapsed ? label : undefined}
      data-tour={tour}
      onClick={onClick}
      className={cn(
        sidebarItemClass,
        sidebarFocusRing,
        collapsed && 'justify-center px-0',
        current && 'bg-sidebar-accent font-semibold text-sidebar-accent-foreground',
      )}
    >
      <Icon aria-hidden="true" className={cn('size-5 shrink-0', iconClassName)} />
      {!collapsed && <span className="min-w-0 flex-1 truncate">{label}</span>}
      {children}
    </button>
  )
  if (!collapsed && tooltip === undefined) return button
  return (
    <Tooltip>
      <TooltipTrigger asChild>{button}</TooltipTrigger>
      <TooltipContent {...tooltipSide}>{tooltip ?? label}</TooltipContent>
    </Tooltip>
  )
}
