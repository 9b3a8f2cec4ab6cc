import { LifeBuoyIcon, PanelLeftCloseIcon, PanelLeftOpenIcon, SettingsIcon, SparklesIcon } from 'lucide-react'
import { useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { isInstructor } from '../../core/auth'
import { isDesktop } from '../../core/platform'
import type { User } from '../../core/records'
import { AppLogo, cn, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'
import { findTourModule, useOnboardingTour } from '../../account'
import { AccountMenu } from './AccountMenu'
import { CreateMenu } from './CreateMenu'
import { DesktopPrompt } from './DesktopPrompt'
import { belowMobileTopBarTopClass, MobileTopBar } from './MobileTopBar'
import { sidebarFocusRing, tooltipSide } from './sidebarClasses'
import { SidebarItem } from './SidebarItem'
import { instructorNavItems, noteTakerNavItems, sidebarNavItems } from './sidebarNavItems'
import { sidebarCollapsedWidth } from './sidebarSizes'
import { useSidebarResize } from './useSidebarResize'

export interface SidebarProps {
  user: User
  currentPath: string
  width: number
  collapsed: boolean
  onNavigate: (path: string) => void
  onLogout: () => void
  onSettings: () => void
  onRecord: () => void
  /** Only inside the desktop host. */
  onScreenRecord?: () => void
  onUpload: () => void
  onNewFolder: () => void
  pendingRecoveryCount?: number
  mobileOpen?: boolean
  onMobileOpenChange: (open: boolean) => void
  onWidthChange: (width: number) => void
  onCollapsedChange: (collapsed: boolean) => void
  noteTaker?: boolean
}

export function Sidebar({
  user,
  currentPath,
  width,
  collapsed: collapsedChoice,
  onNavigate,
  onLogout,
  onSettings,
  onRecord,
  onScreenRecord,
  onUpload,
  onNewFolder,
  pendingRecoveryCount = 0,
  mobileOpen = false,
  onMobileOpenChange,
  onWidthChange,
  onCollapsedChange,
  noteTaker = false,
}: SidebarProps) {
  const { t } = useTranslation()
  const { startModule } = useOnboardingTour()
  const asideRef = useRef<HTMLElement>(null)
  const { dragging, startResize } = useSidebarResize(asideRef, width, onWidthChange)
  const [promptDismissed, setPromptDismissed] = useState(false)

  // The drawer is always drawn expanded.
  const collapsed = collapsedChoice && !mobileOpen
  const navItems = noteTaker ? noteTakerNavItems : isInstructor(user) ? instructorNavItems : sidebarNavItems
  const tourModule = findTourModule(currentPath)
  const closeDrawerThen = (action: () => void) => () => {
    onMobileOpenChange(false)
    action()
  }
  const toggleLabel = collapsed ? t('nav.expandSidebar') : t('nav.collapseSidebar')

  return (
    <>
      <MobileTopBar open={mobileOpen} onToggle={() => onMobileOpenChange(!mobileOpen)} />
      {mobileOpen && (
        <div
          aria-hidden="true"
          data-drawer-overlay
          onClick={() => onMobileOpenChange(false)}
          className={cn(
            'fixed inset-x-0 bottom-0 z-30 bg-black/40 backdrop-blur-sm md:hidden',
            belowMobileTopBarTopClass,
          )}
        />
      )}
      <aside
        ref={asideRef}
        aria-label={t('nav.mainNavigation')}
        data-tour="sidebar"
        data-collapsed={collapsed || undefined}
        style={mobileOpen ? undefined : { width: collapsed ? sidebarCollapsedWidth : width }}
        className={cn(
          'relative shrink-0 flex-col gap-2 border-r border-sidebar-border bg-sidebar p-3 text-sidebar-foreground',
          !dragging && 'transition-[width] duration-250 ease-in-out',
          mobileOpen
            ? cn('fixed inset-x-0 bottom-0 z-40 flex w-full overflow-y-auto', belowMobileTopBarTopClass)
            : 'hidden md:flex',
        )}
      >
        {!mobileOpen && (
          <div className={cn('flex items-center gap-2', collapsed ? 'justify-center' : 'justify-between')}>
            {!collapsed && (
              <button
                type="button"
                aria-label={t('nav.brandGoToDashboard', {
                  brand: t('nav.brandName'),
                  subtitle: t('nav.brandSubtitle'),
                })}
                onClick={() => onNavigate('/dashboard')}
                className={cn('flex min-w-0 items-center gap-2 rounded-lg p-1 text-left', sidebarFocusRing)}
              >
                <AppLogo className="size-8 shrink-0 text-sidebar-primary" />
                <span className="flex min-w-0 flex-col">
                  <span className="truncate font-heading text-lg font-semibold leading-tight">
                    {t('nav.brandName')}
                  </span>
                  {/* Two lines are two words to whatever reads the text, as they are in the name. */}{' '}
                  <span className="truncate text-xs text-muted-foreground">{t('nav.brandSubtitle')}</span>
                </span>
              </button>
            )}
            <Tooltip>
              <TooltipTrigger asChild>
                <button
                  type="button"
                  aria-label={toggleLabel}
                  aria-expanded={!collapsed}
                  onClick={() => onCollapsedChange(!collapsedChoice)}
                  className={cn('rounded-md p-2 hover:bg-sidebar-accent', sidebarFocusRing)}
                >
                  {collapsed ? (
                    <PanelLeftOpenIcon aria-hidden="true" className="size-5" />
                  ) : (
                    <PanelLeftCloseIcon aria-hidden="true" className="size-5" />
                  )}
                </button>
              </TooltipTrigger>
              <TooltipContent {...tooltipSide}>{toggleLabel}</TooltipContent>
            </Tooltip>
          </div>
        )}

        {!noteTaker && (
          <CreateMenu
            collapsed={collapsed}
            inDrawer={mobileOpen}
            onRecord={onRecord}
            onScreenRecord={onScreenRecord}
            onUpload={onUpload}
            onNewFolder={onNewFolder}
          />
        )}

        <nav aria-label={t('nav.siteNavigation')} className="flex flex-col gap-1">
          {navItems.map((item) => (
            <SidebarItem
              key={item.path}
              icon={item.icon}
              label={t(item.labelKey)}
              collapsed={collapsed}
              current={currentPath === item.path}
              tour={item.tour}
              onClick={closeDrawerThen(() => onNavigate(item.path))}
            />
          ))}
        </nav>

        {!noteTaker && pendingRecoveryCount > 0 && (
          <SidebarItem
            icon={LifeBuoyIcon}
            iconClassName="motion-safe:animate-bounce"
            label={t('nav.recovery')}
            collapsed={collapsed}
            current={currentPath === '/recovery'}
            onClick={closeDrawerThen(() => onNavigate('/recovery'))}
          >
            <span
              data-recovery-badge
              className={cn(
                'flex min-w-5 items-center justify-center rounded-full bg-destructive px-1.5 text-xs font-semibold text-white',
                collapsed && 'absolute top-0 right-1',
              )}
            >
              {pendingRecoveryCount}
            </span>
          </SidebarItem>
        )}

        <SidebarItem
          icon={SettingsIcon}
          label={t('nav.settings')}
          collapsed={collapsed}
          tour="sidebar-settings"
          onClick={closeDrawerThen(onSettings)}
        />

        <div className="flex-1" />

        {!isDesktop && !noteTaker && !promptDismissed && !collapsed && (
          <DesktopPrompt onDismiss={() => setPromptDismissed(true)} />
        )}

        {tourModule !== null && (
          <SidebarItem
            icon={SparklesIcon}
            label={t('nav.tour')}
            tooltip={t('onboarding.replayPageTour')}
            collapsed={collapsed}
            tour="sidebar-tour"
            onClick={(event) => {
              const button = event.currentTarget
              onMobileOpenChange(false)
              startModule(tourModule)
              button.blur()
            }}
          />
        )}

        <AccountMenu
          fullName={user.name.fullName}
          collapsed={collapsed}
          noteTaker={noteTaker}
          onViewProfile={() => onNavigate('/profile')}
          onLogout={onLogout}
        />

        {!collapsed && !mobileOpen && (
          <div
            aria-hidden="true"
            data-sidebar-resize-handle
            onMouseDown={startResize}
            className="group absolute top-0 -right-1 bottom-0 z-10 w-2 cursor-col-resize"
          >
            <span className="absolute inset-y-0 left-1/2 w-px -translate-x-1/2 bg-transparent group-hover:bg-sidebar-border" />
          </div>
        )}
      </aside>
    </>
  )
}
