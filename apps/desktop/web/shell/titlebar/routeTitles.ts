import type { TFunction } from 'i18next'
import { useTranslation } from 'react-i18next'

type RouteTitleKey =
  | 'routeTitle.dashboard'
  | 'routeTitle.archive'
  | 'routeTitle.profile'
  | 'routeTitle.record'
  | 'routeTitle.screenRecord'
  | 'routeTitle.upload'
  | 'routeTitle.recovery'
  | 'routeTitle.assignedSessions'
  | 'routeTitle.session'
  | 'routeTitle.folder'

/** Pages with a title of their own, by exact pathname. */
export const routeTitleKeys: Readonly<Record<string, RouteTitleKey>> = {
  '/dashboard': 'routeTitle.dashboard',
  '/archive': 'routeTitle.archive',
  '/profile': 'routeTitle.profile',
  '/record': 'routeTitle.record',
  '/screen-record': 'routeTitle.screenRecord',
  '/upload': 'routeTitle.upload',
  '/recovery': 'routeTitle.recovery',
  '/notetaker-dashboard': 'routeTitle.assignedSessions',
}

/** The title key of a page; "routeTitle.app" stands for the brand. */
export function routeTitleKey(pathname: string): RouteTitleKey | 'routeTitle.app' {
  if (Object.hasOwn(routeTitleKeys, pathname)) return routeTitleKeys[pathname] as RouteTitleKey
  if (pathname.startsWith('/session/')) return 'routeTitle.session'
  if (pathname.startsWith('/folder/')) return 'routeTitle.folder'
  return 'routeTitle.app'
}

/** A page's title in the display language. */
export function useRouteTitle(pathname: string): string {
  const { t } = useTranslation()
  return routeTitle(t, pathname)
}

export function routeTitle(t: TFunction, pathname: string): string {
  const key = routeTitleKey(pathname)
  return key === 'routeTitle.app' ? t('nav.brandName') : t(key)
}
