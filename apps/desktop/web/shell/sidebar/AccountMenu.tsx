import { ChevronUpIcon, CircleUserRoundIcon } from 'lucide-react'
import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import {
  cn,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../ui'
import { sidebarFocusRing, sidebarItemClass, tooltipSide } from './sidebarClasses'

export interface AccountMenuProps {
  fullName: string
  collapsed: boolean
  noteTaker: boolean
  onViewProfile: () => void
  onLogout: () => void
}

/** The user's name and a menu with the profile and sign-out, opening upward. */
export function AccountMenu({ fullName, collapsed, noteTaker, onViewProfile, onLogout }: AccountMenuProps) {
  const { t } = useTranslation()
  const [open, setOpen] = useState(false)
  const [tooltipOpen, setTooltipOpen] = useState(false)
  const trigger = (
    <DropdownMenuTrigger asChild>
      <button
        type="button"
        aria-label={`${t('nav.account')} - ${fullName}`}
        data-tour="sidebar-sign-out"
        className={cn(sidebarItemClass, sidebarFocusRing, collapsed && 'justify-center px-0')}
      >
        <CircleUserRoundIcon aria-hidden="true" className="size-5 shrink-0" />
        {!collapsed && (
          <>
            <span className="min-w-0 flex-1 truncate">{fullName}</span>
            <ChevronUpIcon
              aria-hidden="true"
              className={cn('size-4 shrink-0 transition-transform', open ? 'rotate-0' : 'rotate-180')}
            />
          </>
        )}
      </button>
    </DropdownMenuTrigger>
  )
  return (
    <DropdownMenu open={open} onOpenChange={setOpen}>
      {collapsed ? (
        <Tooltip open={tooltipOpen && !open} onOpenChange={setTooltipOpen}>
          <TooltipTrigger asChild>{trigger}</TooltipTrigger>
          <TooltipContent {...tooltipSide}>{fullName}</TooltipContent>
        </Tooltip>
      ) : (
        trigger
      )}
      <DropdownMenuContent side="top" sideOffset={8} className="w-56">
        {!noteTaker && (
          <>
            <DropdownMenuItem onSelect={onViewProfile}>{t('nav.viewProfile')}</DropdownMenuItem>
            <DropdownMenuSeparator />
          </>
        )}
        <DropdownMenuItem onSelect={onLogout}>{t('nav.signOut')}</DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  )
}
