import { useEffect } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { pageReloadReason } from '../../core/host'
import { createLogger } from '../../core/logger'

const log = createLogger('PageReloadedNotice')

/** Says so when the desktop host loaded this page again because the page's process ended. */
export function PageReloadedNotice() {
  const { t } = useTranslation()
  useEffect(() => {
    const reason = pageReloadReason()
    if (!reason) return
    log.warn('The page was loaded again after its process ended', { reason })
    toast.error(t('toast.pageReloaded'), { id: 'page-reloaded' })
    // Once per page.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [])
  return null
}
