import type { Logger } from '../logger'

export const sessionCacheLimit = 5

interface CachedEntry {
  sessionId: string
  cachedAt: number
}

// The session's new entry replaces its old one; beyond the limit the oldest entries go.
export function withSessionEntry<E extends CachedEntry>(list: readonly E[], entry: E): E[] {
  const next = [...list.filter((cached) => cached.sessionId !== entry.sessionId), entry]
  if (next.length <= sessionCacheLimit) return next
  return next.sort((a, b) => a.cachedAt - b.cachedAt).slice(next.length - sessionCacheLimit)
}

// A cache is only a speed-up: when storage refuses the list, give up the oldest entries,
// then the new one, and never let the refusal reach the page that built it.
export function writeEvictingOldest<E extends CachedEntry>(
  write: (list: E[]) => void,
  list: E[],
  fresh: E,
  logger: Logger,
): void {
  const evictionOrder = [
    ...list.filter((entry) => entry !== fresh).sort((a, b) => a.cachedAt - b.cachedAt),
    ...list.filter((entry) => entry === fresh),
  ]
  let candidate = list
  for (;;) {
    try {
      write(candidate)
      return
    } catch (error) {
      const evicted = evictionOrder.shift()
      if (evicted === undefined) {
        logger.warn('Storage refused the cache, even empty', error)
        return
      }
      if (evicted === fresh) logger.warn('Storage refused the cache; new entry dropped', error)
      candidate = candidate.filter((entry) => entry !== evicted)
    }
  }
}
