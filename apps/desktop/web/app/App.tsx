import { RouterProvider } from '@tanstack/react-router'
import { useEffect, useRef } from 'react'
import { useTranslation } from 'react-i18next'
import { AppToaster } from '../shell'
import { ErrorBoundary, TooltipProvider } from '../ui'
import { useAuthStore } from '../core/auth/store/AuthStore'
import { useClearOnUserChange } from '../core/auth/store/useClearOnUserChange'
import { appRouter } from './routes/routeTree'
import { LoadingState } from './startup/LoadingState'
import { PageReloadedNotice } from './startup/PageReloadedNotice'
import { TourAwareHotkeysProvider } from './startup/TourAwareHotkeysProvider'
import { UpdateNotice } from '../updates'

export function App({ router = appRouter }: { router?: typeof appRouter }) {
  const { t } = useTranslation()
  const isInitialising = useAuthStore((state) => state.isInitialising)

  const initialiseStarted = useRef(false)
  useEffect(() => {
    // Once, even when strict mode runs the effect twice.
    if (initialiseStarted.current) return
    initialiseStarted.current = true
    void useAuthStore.getState().initialise()
  }, [])
  useClearOnUserChange()

  if (isInitialising) return <LoadingState />
  return (
    <ErrorBoundary title={t('nav.appErrorTitle')}>
      <TourAwareHotkeysProvider>
        <TooltipProvider>
          <RouterProvider router={router} />
          <AppToaster position="bottom-right" richColors closeButton />
          <PageReloadedNotice />
          <UpdateNotice />
        </TooltipProvider>
      </TourAwareHotkeysProvider>
    </ErrorBoundary>
  )
}
