import { buildConfig } from '../../core/config'
import { isDesktop } from '../../core/platform'

/**
 * The address guests follow the captions at: the web build's address, else this page's own
 * origin in a browser. The desktop app's own origin reaches nobody, so without a web
 * address it has no guest link.
 */
export function guestLink(
  sessionId: string,
  webBaseUrl: string | null = buildConfig.webBaseUrl,
  origin: string | null = isDesktop ? null : window.location.origin,
): string | null {
  const base = webBaseUrl ?? origin
  if (!base) return null
  return `${base.replace(/\/+$/, '')}/join/${encodeURIComponent(sessionId)}`
}
