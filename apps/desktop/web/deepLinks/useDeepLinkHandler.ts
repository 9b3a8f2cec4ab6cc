import { useNavigate } from '@tanstack/react-router'
import { useEffect, useRef } from 'react'
import { useTranslation } from 'react-i18next'
import { useAuthStore } from '../core/auth/store/AuthStore'
import { currentWindowLabel } from '../core/host'
import { handleDeepLink, type DeepLinkNavigate } from './handleDeepLink'
import { getInitialDeepLink, subscribeDeepLinks, type ReceivedDeepLink } from './hostDeepLinks'
import { useMagicLinkConfirmation } from './magicLinkConfirmation'

// Links already acted on in this page's life: the host keeps answering with its current
// link, and a sign-in key works once.
const handledLinks = new Set<string>()

export function forgetHandledDeepLinks(): void {
  handledLinks.clear()
}

/** Follows the host's deep links in the main window. */
export function useDeepLinkHandler(): void {
  const navigate = useNavigate()
  const isAuthenticated = useAuthStore((state) => state.isAuthenticated)
  const setAuth = useAuthStore((state) => state.setAuth)
  const { t } = useTranslation()
  // Only the signed-in flag and the translation function start a new run.
  const navigateRef = useRef(navigate)
  navigateRef.current = navigate

  useEffect(() => {
    const label = currentWindowLabel()
    if (label !== null && label !== 'main') return
    let cancelled = false
    let unsubscribe: (() => void) | null = null
    const context = {
      navigate: ((to) => navigateRef.current(to as never)) as DeepLinkNavigate,
      setAuth,
      isAuthenticated,
      t,
      confirmSignInOver: () => useMagicLinkConfirmation.getState().ask(),
    }

    const act = async ({ link, target }: ReceivedDeepLink, fromEvent: boolean) => {
      // A session link handed over again is opened again; anything else acts once.
      const repeatable = fromEvent && target.type === 'session'
      if (handledLinks.has(link) && !repeatable) return
      if (target.type !== 'session') handledLinks.add(link)
      const outcome = await handleDeepLink(target, context)
      if (outcome === 'done') handledLinks.add(link)
    }

    void (async () => {
      const initial = await getInitialDeepLink()
      if (cancelled) return
      if (initial) await act(initial, false)
      if (cancelled) return
      const stop = await subscribeDeepLinks((received) => {
        if (!cancelled) void act(received, true)
      })
      if (cancelled) stop()
      else unsubscribe = stop
    })()

    return () => {
      cancelled = true
      unsubscribe?.()
    }
  }, [isAuthenticated, setAuth, t])
}
