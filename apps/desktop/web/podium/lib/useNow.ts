import { useEffect, useState } from 'react'

/** The clock, read again every `intervalMs`, so that a label of elapsed time stays current. */
export function useNow(intervalMs: number): number {
  const [now, setNow] = useState(Date.now)
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), intervalMs)
    return () => clearInterval(timer)
  }, [intervalMs])
  return now
}

export const elapsedLabelRefreshMs = 30_000
