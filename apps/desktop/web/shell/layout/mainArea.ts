// What the main area is called and how wide its page may be, by pathname.

type MainAreaLabelKey =
  | 'nav.dashboard'
  | 'nav.archive'
  | 'nav.profile'
  | 'nav.audioRecording'
  | 'nav.screenRecording'
  | 'nav.uploadFiles'
  | 'nav.recovery'
  | 'noteTaker.assignedSessions'
  | 'nav.session'
  | 'nav.folder'
  | 'nav.brandName'

const exactLabels: Readonly<Record<string, MainAreaLabelKey>> = {
  '/dashboard': 'nav.dashboard',
  '/archive': 'nav.archive',
  '/profile': 'nav.profile',
  '/record': 'nav.audioRecording',
  '/screen-record': 'nav.screenRecording',
  '/upload': 'nav.uploadFiles',
  '/recovery': 'nav.recovery',
  '/notetaker-dashboard': 'noteTaker.assignedSessions',
}

export function mainAreaLabelKey(pathname: string): MainAreaLabelKey {
  if (Object.hasOwn(exactLabels, pathname)) return exactLabels[pathname] as MainAreaLabelKey
  if (pathname.startsWith('/session/')) return 'nav.session'
  if (pathname.startsWith('/folder/')) return 'nav.folder'
  return 'nav.brandName'
}

export const maxContentWidth = 1920
export const collapsedSidebarWidth = 72

export const fullWidthRoutes = [
  '/session/',
  '/record',
  '/screen-record',
  '/upload',
  '/instructorpodium',
  '/captioner/',
] as const

export function isFullWidthRoute(pathname: string): boolean {
  return fullWidthRoutes.some((prefix) => pathname.startsWith(prefix))
}

/** The widest a centred page may be, in px; null on a full-width route. */
export function pageMaxWidth(pathname: string, sidebarWidth: number, sidebarCollapsed: boolean): number | null {
  if (isFullWidthRoute(pathname)) return null
  return maxContentWidth - (sidebarCollapsed ? collapsedSidebarWidth : sidebarWidth)
}

export const recordingPages = ['/record', '/screen-record'] as const

export function isRecordingPage(pathname: string): boolean {
  return (recordingPages as readonly string[]).includes(pathname)
}

// A note-taker's pages: these, or any path below one of them.
const noteTakerAreas = ['/notetaker-dashboard', '/session', '/captioner']
export const noteTakerHome = '/notetaker-dashboard'

/** Where a note-taker on this pathname must go instead, or null when they may stay. */
export function noteTakerRedirect(pathname: string): string | null {
  const allowed = noteTakerAreas.some((area) => pathname === area || pathname.startsWith(`${area}/`))
  return allowed ? null : noteTakerHome
}
