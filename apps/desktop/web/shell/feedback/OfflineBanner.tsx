import { WifiOffIcon, XIcon } from 'lucide-react'
import { useEffect, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { focusRingClass } from '../../ui'
import { useOnlineStatus } from './useOnlineStatus'

export const reconnectedBannerMs = 3000

const floating =
  'absolute top-3 left-1/2 z-[100] -translate-x-1/2 flex items-center gap-3 rounded-xl border px-4 py-2 text-sm shadow-lg'

/** Says when the network is gone, and for a moment when it is back. */
export function OfflineBanner() {
  const { t } = useTranslation()
  const online = useOnlineStatus()
  const [wasOffline, setWasOffline] = useState(false)
  const [dismissed, setDismissed] = useState(false)
  const [reconnected, setReconnected] = useState(false)

  useEffect(() => {
    if (!online) {
      setWasOffline(true)
      setDismissed(false)
      return
    }
    if (!wasOffline) return
    setReconnected(true)
    // Going offline again before this runs out cancels it.
    const timer = setTimeout(() => {
      setReconnected(false)
      setWasOffline(false)
    }, reconnectedBannerMs)
    return () => clearTimeout(timer)
  }, [online, wasOffline])

  if (reconnected && online) {
    return (
      <div role="status" className={`${floating} border-status-success/30 bg-background text-status-success`}>
        <span aria-hidden="true" className="size-2 rounded-full bg-status-success motion-safe:animate-pulse" />
        {t('offline.reconnected')}
      </div>
    )
  }
  if (online || dismissed) return null
  return (
    <div role="alert" className={`${floating} border-status-warning/30 bg-background text-status-warning`}>
      <WifiOffIcon aria-hidden="true" className="size-4 shrink-0" />
      <span>{t('offline.message')}</span>
      <button
        type="button"
        aria-label={t('common.close')}
        onClick={() => setDismissed(true)}
        className={`rounded-md p-1 hover:bg-accent ${focusRingClass}`}
      >
        <XIcon aria-hidden="true" className="size-4" />
      </button>
    </div>
  )
}
