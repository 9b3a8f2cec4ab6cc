import { createLogger } from '../logger'
import { isDesktop } from '../platform'
import { lazyModule } from './lazyModule'

const log = createLogger('OpenExternalUrl')
const loadOpener = lazyModule(() => import('./desktop/opener'))

export const allowedExternalSchemes: readonly string[] = ['http:', 'https:']

/** Opens a web link outside the app; resolves to whether it was handed on. Never fails. */
export async function openExternalUrl(text: string): Promise<boolean> {
  let url: URL
  try {
    url = new URL(text)
  } catch {
    log.warn(`Refusing to open malformed external URL: ${text}`)
    return false
  }
  if (!allowedExternalSchemes.includes(url.protocol)) {
    log.warn(`Refusing to open external URL with disallowed scheme: ${url.protocol}`)
    return false
  }
  if (!isDesktop) {
    const opened = window.open(url.href, '_blank')
    if (opened === null) return false
    // The new page must not be able to reach back into this one.
    opened.opener = null
    return true
  }
  try {
    const opener = await loadOpener()
    await opener.openWithSystem(url.href)
    return true
  } catch (error) {
    log.warn('Failed to open external URL via opener plugin', error)
    return false
  }
}

/** The same as openExternalUrl: the one way a link leaves the app. */
export const openUrl = openExternalUrl
