import { useSyncExternalStore } from 'react'

const narrowQuery = '(max-width: 1024px)'

/** Wider than 1,024 px: there is room to dock the control bar in the header. */
export function useWideViewport(): boolean {
  return useSyncExternalStore(
    (changed) => {
      if (typeof window.matchMedia !== 'function') return () => {}
      const query = window.matchMedia(narrowQuery)
      query.addEventListener('change', changed)
      return () => query.removeEventListener('change', changed)
    },
    () => typeof window.matchMedia === 'function' && !window.matchMedia(narrowQuery).matches,
  )
}
