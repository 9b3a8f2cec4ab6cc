import { useCallback, useState } from 'react'
import { toast } from 'sonner'
import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import { saveErrorKey } from '../../core/host'
import { runAsyncAction } from '../../ui'

const log = createLogger('SessionViewer')

/** One export at a time: the running one's id, and a runner that logs and toasts a failure. */
export function useExports() {
  const { t } = useTranslation()
  const [pending, setPending] = useState<string | null>(null)
  const run = useCallback(
    (id: string, what: string, action: () => Promise<unknown>) =>
      runAsyncAction(id, action, setPending, (error) => {
        log.warn(`Failed to export ${what}`, error)
        toast.error(t(saveErrorKey(error, 'session.exportFailed')))
      }),
    [t],
  )
  return { pending, run }
}

export type Exports = ReturnType<typeof useExports>
