import { MenuIcon, XIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { AppLogo, cn } from '../../ui'
import { sidebarFocusRing } from './sidebarClasses'

/** Heights of the narrow-window top bar; the main area starts below it. */
export const mobileTopBarHeightClass = 'h-8 min-[451px]:h-11 min-[641px]:h-14'
export const belowMobileTopBarClass = 'pt-8 min-[451px]:pt-11 min-[641px]:pt-14 md:pt-0'
export const belowMobileTopBarTopClass = 'top-8 min-[451px]:top-11 min-[641px]:top-14'

export function MobileTopBar({ open, onToggle }: { open: boolean; onToggle: () => void }) {
  const { t } = useTranslation()
  return (
    <div
      className={cn(
        'fixed inset-x-0 top-0 z-50 flex items-center gap-2 border-b border-sidebar-border bg-sidebar px-2 text-sidebar-foreground md:hidden',
        mobileTopBarHeightClass,
      )}
    >
      <button
        type="button"
        aria-label={t('nav.toggleNavigation')}
        aria-expanded={open}
        onClick={onToggle}
        className={cn('rounded-md p-1 hover:bg-sidebar-accent', sidebarFocusRing)}
      >
        {open ? <XIcon aria-hidden="true" className="size-5" /> : <MenuIcon aria-hidden="true" className="size-5" />}
      </button>
      <AppLogo className="size-5 text-sidebar-primary" />
      <span className="font-heading font-semibold">{t('nav.brandName')}</span>
    </div>
  )
}
