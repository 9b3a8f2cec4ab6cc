import { useCallback, useState } from 'react'

/** How an item's own handler is called: a bulk action that sums up its failures in one report asks it to report none. */
export interface ReportOptions {
  reportFailure?: boolean
}

/**
 * A bulk action under a busy label that clears in every case. `runEach` calls once per id,
 * all at once, waits for all and resolves with the ids whose call rejected or answered
 * false (a call that reported its own failure and did nothing).
 */
export function useBulkAction() {
  const [busyLabel, setBusyLabel] = useState<string | null>(null)
  const withBusy = useCallback(async <T>(label: string, action: () => Promise<T>): Promise<T> => {
    setBusyLabel(label)
    try {
      return await action()
    } finally {
      setBusyLabel(null)
    }
  }, [])
  const runEach = useCallback(
    (label: string, ids: readonly string[], call: (id: string) => Promise<unknown>) =>
      withBusy(label, async () => {
        const results = await Promise.allSettled(ids.map((id) => call(id)))
        return ids.filter((_, index) => {
          const result = results[index]
          return result?.status === 'rejected' || result?.value === false
        })
      }),
    [withBusy],
  )
  return { busy: busyLabel !== null, busyLabel: busyLabel ?? '', withBusy, runEach }
}
