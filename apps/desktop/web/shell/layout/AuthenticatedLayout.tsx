import { Outlet, useChildMatches, useLocation, useNavigate } from '@tanstack/react-router'
import { useCallback, useEffect, useLayoutEffect, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { applyReadingStyles, SettingsDialog, OnboardingTour, OnboardingTourProvider } from '../../account'
import { useSignOut } from '../../auth'
import { isNoteTaker, useAuthStore } from '../../core/auth'
import { clearTokens } from '../../core/auth/tokens'
import { onAuthFailure } from '../../core/http'
import { createLogger } from '../../core/logger'
import { isDesktop } from '../../core/platform'
import {
  useActiveRecordingStore,
  useOnboardingStore,
  useUiPreferencesStore,
  useUploadRecoveryStore,
} from '../../core/stores'
import { CreateFolderDialog, useFolderStore } from '../../folders'
import { CloseWhileRecordingDialog, getRecordingHandoff } from '../../recording'
import { cn, ErrorBoundary, setDateFormatPreference } from '../../ui'
import { OfflineBanner } from '../feedback/OfflineBanner'
import { belowMobileTopBarClass } from '../sidebar/MobileTopBar'
import { Sidebar } from '../sidebar/Sidebar'
import { mobileBreakpointQuery } from '../sidebar/sidebarSizes'
import { AppTitleBar } from '../titlebar/AppTitleBar'
import { BackgroundRecordingIndicator } from './BackgroundRecordingIndicator'
import { useRouteTitle } from '../titlebar/routeTitles'
import { isRecordingPage, mainAreaLabelKey, noteTakerHome, noteTakerRedirect, pageMaxWidth } from './mainArea'
import { readingStyleValues } from './readingStyles'
import { useGlobalShortcuts } from './useGlobalShortcuts'
import { useSessionExpiryCheck } from './useSessionExpiryCheck'
import { useSettingsDialogProps } from './useSettingsDialogProps'
import { useTourWiring } from './useTourWiring'

const log = createLogger('AuthenticatedLayout')

/** The frame around every page of a signed-in user. */
export function AuthenticatedLayout() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const { pathname } = useLocation()
  // The page the outlet draws: another one discards the error a page left behind.
  const pageMatchId = useChildMatches({ select: (matches) => matches[0]?.id })
  const user = useAuthStore((state) => state.user)
  const noteTaker = isNoteTaker(user)

  const sidebarWidth = useUiPreferencesStore((state) => state.sidebarWidth)
  const sidebarCollapsed = useUiPreferencesStore((state) => state.sidebarCollapsed)
  const setSidebarWidth = useUiPreferencesStore((state) => state.setSidebarWidth)
  const setSidebarCollapsed = useUiPreferencesStore((state) => state.setSidebarCollapsed)
  const dateFormat = useUiPreferencesStore((state) => state.dateFormat)
  const textSize = useUiPreferencesStore((state) => state.textSize)
  const bulletStyle = useUiPreferencesStore((state) => state.bulletStyle)
  const settingsOpen = useUiPreferencesStore((state) => state.settingsOpen)
  const setSettingsOpen = useUiPreferencesStore((state) => state.setSettingsOpen)
  const pendingSessions = useUploadRecoveryStore((state) => state.pendingSessions)
  const tour = useOnboardingStore()
  const recordingActive = useActiveRecordingStore((state) => state.isActive)

  const [folderDialogOpen, setFolderDialogOpen] = useState(false)
  const [mobileOpen, setMobileOpen] = useState(false)

  const onRecordingPage = isRecordingPage(pathname)
  const backgroundRecording = recordingActive && getRecordingHandoff().mediaRecorder !== null
  const pendingRecoveryCount = onRecordingPage || backgroundRecording ? 0 : pendingSessions.length
  const shortcutsEnabled = !tour.running

  const toWelcome = useCallback(() => void navigate({ to: '/' }), [navigate])
  const goRecord = useCallback(() => void navigate({ to: '/record', search: { recover: undefined } }), [navigate])
  const { signOut, confirmation } = useSignOut(
    useCallback(() => {
      toast.success(t('toast.signedOut'))
      toWelcome()
    }, [t, toWelcome]),
  )

  // Document title.
  const title = useRouteTitle(pathname)
  const brand = t('nav.brandName')
  useEffect(() => {
    document.title = title === brand ? brand : `${title} - ${brand}`
  }, [title, brand])

  // Each new page starts with the main area focused, for keyboard and screen-reader users.
  useEffect(() => {
    document.getElementById('main-content')?.focus({ preventScroll: true })
  }, [pathname])

  // A recording page that went away without saying so leaves a stale indicator behind.
  useEffect(() => {
    const { isActive, deactivate } = useActiveRecordingStore.getState()
    if (!onRecordingPage && isActive && getRecordingHandoff().mediaRecorder === null) deactivate()
  }, [recordingActive, onRecordingPage])

  useEffect(() => setDateFormatPreference(dateFormat), [dateFormat])

  useLayoutEffect(() => {
    const { scale, listStyle, markerContent } = readingStyleValues(textSize, bulletStyle, log)
    applyReadingStyles(scale, listStyle, markerContent)
  }, [textSize, bulletStyle])

  useEffect(() => {
    const wide = window.matchMedia(mobileBreakpointQuery)
    const closeWhenWide = () => {
      if (wide.matches) setMobileOpen(false)
    }
    closeWhenWide()
    wide.addEventListener('change', closeWhenWide)
    return () => wide.removeEventListener('change', closeWhenWide)
  }, [])

  useEffect(() => {
    if (!noteTaker) return
    const destination = noteTakerRedirect(pathname)
    if (destination !== null) void navigate({ to: destination, replace: true })
  }, [noteTaker, pathname, navigate])

  useSessionExpiryCheck(
    useCallback(async () => {
      toast.error(t('toast.sessionExpired'))
      // The user did not choose to leave: what has not reached the server stays for next time.
      try {
        await clearTokens()
      } catch (error) {
        log.warn('Failed to clear stored tokens', error)
      }
      useAuthStore.getState().forceLogout()
      toWelcome()
    }, [t, toWelcome]),
    log,
  )

  useEffect(
    () =>
      onAuthFailure(() => {
        toast.error(t('toast.sessionExpired'))
        toWelcome()
      }),
    [t, toWelcome],
  )

  useGlobalShortcuts({
    enabled: shortcutsEnabled,
    noteTaker,
    settingsOpen,
    goHome: () => void navigate({ to: noteTaker ? noteTakerHome : '/dashboard' }),
    goRecord,
    goArchive: () => void navigate({ to: '/archive' }),
    openSettings: () => setSettingsOpen(true),
    closeSettings: () => setSettingsOpen(false),
  })

  const goDashboard = useCallback(() => void navigate({ to: '/dashboard' }), [navigate])
  const closeFolderDialog = useCallback(() => setFolderDialogOpen(false), [])
  const { tourProps, onReplayTour } = useTourWiring({
    pathname,
    noteTaker,
    recording: backgroundRecording,
    folderDialogOpen,
    closeFolderDialog,
    goDashboard,
  })
  const settingsProps = useSettingsDialogProps(tour.running, onReplayTour)

  if (!user) return null
  const maxWidth = pageMaxWidth(pathname, sidebarWidth, sidebarCollapsed)

  return (
    <OnboardingTourProvider value={{ running: tour.running, startModule: tour.startModule }}>
      <div className="flex h-screen flex-col bg-background text-foreground">
        {isDesktop && <AppTitleBar />}
        <CloseWhileRecordingDialog />
        <div className="relative flex min-h-0 flex-1">
          <a
            href="#main-content"
            className="sr-only focus:not-sr-only focus:absolute focus:top-2 focus:left-2 focus:z-[200] focus:rounded-md focus:bg-background focus:px-3 focus:py-2 focus:text-sm focus:shadow-lg"
          >
            {t('nav.skipToContent')}
          </a>
          <Sidebar
            user={user}
            currentPath={pathname}
            width={sidebarWidth}
            collapsed={sidebarCollapsed}
            onNavigate={(path) => void navigate({ to: path })}
            onLogout={() => void signOut()}
            onSettings={() => setSettingsOpen(true)}
            onRecord={goRecord}
            onScreenRecord={isDesktop ? () => void navigate({ to: '/screen-record' }) : undefined}
            onUpload={() => void navigate({ to: '/upload' })}
            onNewFolder={() => setFolderDialogOpen(true)}
            pendingRecoveryCount={pendingRecoveryCount}
            mobileOpen={mobileOpen}
            onMobileOpenChange={setMobileOpen}
            onWidthChange={setSidebarWidth}
            onCollapsedChange={setSidebarCollapsed}
            noteTaker={noteTaker}
          />
          <main
            id="main-content"
            tabIndex={-1}
            aria-label={t(mainAreaLabelKey(pathname))}
            className={cn('relative flex min-w-0 flex-1 flex-col overflow-hidden outline-none', belowMobileTopBarClass)}
          >
            <div className="min-h-0 flex-1 overflow-y-auto">
              <ErrorBoundary
                resetKey={pageMatchId}
                onNavigateHome={() => void navigate({ to: noteTaker ? noteTakerHome : '/dashboard' })}
              >
                <div
                  data-page-box
                  className={cn('h-full', maxWidth !== null && 'mx-auto w-full')}
                  style={maxWidth === null ? undefined : { maxWidth }}
                >
                  <Outlet />
                </div>
              </ErrorBoundary>
            </div>
            <OnboardingTour {...tourProps} />
            <OfflineBanner />
            {backgroundRecording && !onRecordingPage && !noteTaker && (
              <BackgroundRecordingIndicator onNavigateToRecording={goRecord} />
            )}
          </main>
        </div>
        <SettingsDialog {...settingsProps} user={user} />
        <CreateFolderDialog
          open={folderDialogOpen}
          onOpenChange={setFolderDialogOpen}
          submitLocked={tour.running}
          dismissalLocked={tour.running}
          onConfirm={async (name) => {
            // A private folder: sharing is offered where folders are listed, not here.
            await useFolderStore.getState().createFolder(name, false)
          }}
        />
        {confirmation}
      </div>
    </OnboardingTourProvider>
  )
}
