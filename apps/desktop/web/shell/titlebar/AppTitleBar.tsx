import { useHotkey } from '@tanstack/react-hotkeys'
import { useRouter } from '@tanstack/react-router'
import { useEffect, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { closeWindow, minimizeWindow, toggleMaximizeWindow } from '../../core/host'
import { isMac } from '../../core/platform'
import {
  selectCanGoForward,
  useDashboardSearchStore,
  useNavigationHistoryStore,
  useOnboardingStore,
  useSearchHistoryStore,
  type HistoryAction,
} from '../../core/stores'
import { routeTitle } from './routeTitles'
import { TitleBar } from './TitleBar'
import { useWindowState } from './useWindowState'

/** Pathnames on which the title bar searches instead of showing the title. */
export const searchRoutes: readonly string[] = ['/dashboard']
export const dashboardSearchScope = 'dashboard-sessions'
const noTerms: string[] = []

const routerIndexOf = (state: unknown) => {
  const index = (state as { __TSR_index?: unknown } | null)?.__TSR_index
  return typeof index === 'number' ? index : 0
}

/** The title bar, wired to the router's history, the stores and the host window. */
export function AppTitleBar() {
  const { t } = useTranslation()
  const { history } = useRouter()
  const [location, setLocation] = useState(history.location)
  const { entries, currentIndex } = useNavigationHistoryStore()
  const canGoForward = useNavigationHistoryStore(selectCanGoForward)
  const query = useDashboardSearchStore((state) => state.query)
  const setQuery = useDashboardSearchStore((state) => state.setQuery)
  const terms = useSearchHistoryStore((state) => state.history[dashboardSearchScope] ?? noTerms)
  const removeTerm = useSearchHistoryStore((state) => state.remove)
  const tourRunning = useOnboardingStore((state) => state.running)
  const { showWindowControls, isMaximized } = useWindowState()
  const searchRef = useRef<HTMLInputElement>(null)

  useEffect(() => {
    const { record, reset } = useNavigationHistoryStore.getState()
    reset()
    record(history.location.pathname, routerIndexOf(history.location.state), 'PUSH')
    setLocation(history.location)
    return history.subscribe(({ location: next, action }) => {
      useNavigationHistoryStore
        .getState()
        .record(next.pathname, routerIndexOf(next.state), action.type as HistoryAction)
      setLocation(next)
    })
  }, [history])

  const showSearch = searchRoutes.includes(location.pathname)
  const focusSearch = () => searchRef.current?.focus()
  const searchKeysEnabled = showSearch && !tourRunning
  useHotkey('/', focusSearch, { enabled: searchKeysEnabled })
  useHotkey('Mod+K', focusSearch, { enabled: searchKeysEnabled })

  const onJumpTo = (index: number) => {
    const entry = useNavigationHistoryStore.getState().entries[index]
    if (!entry) return
    const delta = entry.routerIndex - routerIndexOf(history.location.state)
    if (delta !== 0) history.go(delta)
  }

  return (
    <TitleBar
      ref={searchRef}
      isMac={isMac}
      showWindowControls={showWindowControls}
      isMaximized={isMaximized}
      onMinimize={() => void minimizeWindow()}
      onToggleMaximize={() => void toggleMaximizeWindow()}
      onClose={() => void closeWindow()}
      canGoBack={history.canGoBack()}
      canGoForward={canGoForward}
      historyEntries={entries.map((entry) => ({ label: routeTitle(t, entry.pathname) }))}
      currentHistoryIndex={currentIndex}
      onBack={() => history.back()}
      onForward={() => history.forward()}
      onJumpTo={onJumpTo}
      pageTitle={routeTitle(t, location.pathname)}
      showSearch={showSearch}
      searchQuery={query}
      onSearchQueryChange={setQuery}
      searchHistory={terms}
      onRemoveSearch={(term) => removeTerm(dashboardSearchScope, term)}
    />
  )
}
