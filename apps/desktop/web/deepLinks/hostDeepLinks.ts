import { z } from 'zod'
import { currentWindowLabel, invoke, listen } from '../core/host'
import { createLogger } from '../core/logger'
import { parseDeepLink, describeDeepLink, type DeepLinkTarget } from './deepLinks'

const log = createLogger('DeepLink')

export const newUrlEvent = 'deep-link://new-url'

const LinkList = z.array(z.string()).nullable()

export interface ReceivedDeepLink {
  link: string
  target: DeepLinkTarget
}

// The bridge exists only inside the host; a browser has no window label.
function insideHost(): boolean {
  return currentWindowLabel() !== null
}

/** The first link the host holds (those of the first start, or the latest handed over). */
export async function getInitialDeepLink(): Promise<ReceivedDeepLink | null> {
  if (!insideHost()) return null
  try {
    const links = LinkList.parse(await invoke('plugin:deep-link|get_current'))
    const link = links?.[0]
    if (link === undefined) return null
    const target = parseDeepLink(link)
    log.info(`Cold start via deep link: ${describeDeepLink(link)} -> ${target.type}`)
    return { link, target }
  } catch (error) {
    log.warn('Failed to read initial deep link', error)
    return null
  }
}

/** Calls the handler for every link a second start hands over; resolves with the unsubscribe. */
export async function subscribeDeepLinks(handler: (received: ReceivedDeepLink) => void): Promise<() => void> {
  if (!insideHost()) return () => {}
  try {
    return await listen<unknown>(newUrlEvent, (event) => {
      const links = z.array(z.string()).safeParse(event.payload)
      if (!links.success) {
        log.warn('Ignored a deep-link event without a list of links')
        return
      }
      for (const link of links.data) {
        const target = parseDeepLink(link)
        log.info(`Received deep link: ${describeDeepLink(link)} -> ${target.type}`)
        handler({ link, target })
      }
    })
  } catch (error) {
    log.warn('Failed to subscribe to deep link events', error)
    return () => {}
  }
}
