import { useEffect, useRef } from 'react'
import { toast } from 'sonner'
import { getRefreshTokenTimeLeftMs } from '../../core/auth/tokens'
import type { Logger } from '../../core/logger'
import {
  sessionExpiryAction,
  sessionExpiryCheckIntervalMs,
  sessionExpiryWarning,
  sessionExpiryWarningDurationMs,
} from './sessionExpiry'

/** Checks the sign-in's expiry at mount and every minute while mounted. */
export function useSessionExpiryCheck(onExpired: () => Promise<void>, log: Logger): void {
  const latest = useRef(onExpired)
  latest.current = onExpired

  useEffect(() => {
    let warned = false
    let mounted = true
    const check = async () => {
      let left: number | null
      try {
        left = await getRefreshTokenTimeLeftMs()
      } catch (error) {
        log.warn('Failed to read the sign-in expiry', error)
        return
      }
      if (!mounted) return
      const action = sessionExpiryAction(left, warned)
      if (action.kind === 'expired') await latest.current()
      else if (action.kind === 'warn') {
        warned = true
        toast.warning(sessionExpiryWarning(action.minutes), { duration: sessionExpiryWarningDurationMs })
      } else if (action.kind === 'rearm') warned = false
    }
    void check()
    const timer = setInterval(() => void check(), sessionExpiryCheckIntervalMs)
    return () => {
      mounted = false
      clearInterval(timer)
    }
  }, [log])
}
