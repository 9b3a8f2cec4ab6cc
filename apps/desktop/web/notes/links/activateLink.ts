import { openExternalUrl } from '../../core/host'
import { isDesktop, isMac } from '../../core/platform'

/** Only web links leave a note; other schemes are never opened from it. */
export const openableLinkProtocols: readonly string[] = ['http:', 'https:']

export type LinkClickAction = 'open' | 'consume' | 'ignore'

export function isOpenableLink(href: string): boolean {
  try {
    return openableLinkProtocols.includes(new URL(href).protocol)
  } catch {
    return false
  }
}

/** Which link a click activates: none in an editable note without the modifier. */
export function linkClickTarget({
  href,
  editable,
  modifierClick,
}: {
  href: string | null
  editable: boolean
  modifierClick: boolean
}): string | null {
  if (!href) return null
  if (editable && !modifierClick) return null
  return href
}

export function linkClickAction(href: string, desktop: boolean): LinkClickAction {
  if (isOpenableLink(href)) return 'open'
  return desktop ? 'consume' : 'ignore'
}

/** Activates a link's target; whether the event was handled. */
export function activateHref(href: string, event: Event, desktop: boolean = isDesktop): boolean {
  const action = linkClickAction(href, desktop)
  if (action === 'ignore') return false
  event.preventDefault()
  if (action === 'open') void openExternalUrl(href)
  return true
}

function linkAround(target: EventTarget | null): HTMLAnchorElement | null {
  return target instanceof Element ? target.closest('a') : null
}

/** A primary-button click inside a link: opens it in a read-only note, or with the modifier. */
export function activateLinkOnClick(
  event: MouseEvent,
  editable: boolean,
  mac: boolean = isMac,
  desktop: boolean = isDesktop,
): boolean {
  if (event.button !== 0 || (mac && event.ctrlKey)) return false
  const link = linkAround(event.target)
  const modifierClick = mac ? event.metaKey : event.ctrlKey
  const href = linkClickTarget({ href: link?.getAttribute('href') ?? null, editable, modifierClick })
  return href === null ? false : activateHref(href, event, desktop)
}

/** Enter on a link that itself has the focus (a read-only note's links are reached with Tab). */
export function activateLinkOnEnter(event: KeyboardEvent, desktop: boolean = isDesktop): boolean {
  if (event.key !== 'Enter') return false
  const link = linkAround(event.target)
  const href = link?.getAttribute('href')
  if (!link || !href || document.activeElement !== link) return false
  return activateHref(href, event, desktop)
}
