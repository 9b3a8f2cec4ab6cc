import { DownloadIcon, Loader2Icon, XIcon } from 'lucide-react'
import { useEffect, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { Button } from '../ui'
import { currentWindowLabel } from '../core/host'
import { checkForUpdate, downloadAndInstallUpdate, progressPercent, type UpdateCheckResult } from './updater'

export const updateCheckDelayMs = 5_000

interface UpdateProgress {
  downloaded: number
  total: number | null
}

export function UpdateNotice() {
  const { t } = useTranslation()
  const [update, setUpdate] = useState<UpdateCheckResult | null>(null)
  const [dismissed, setDismissed] = useState(false)
  const [installing, setInstalling] = useState(false)
  const [progress, setProgress] = useState<UpdateProgress | null>(null)

  useEffect(() => {
    let mounted = true
    const timer = setTimeout(() => {
      const label = currentWindowLabel()
      if (label !== null && label !== 'main') return
      void checkForUpdate().then((result) => {
        if (mounted && result.available) setUpdate(result)
      })
    }, updateCheckDelayMs)
    return () => {
      mounted = false
      clearTimeout(timer)
    }
  }, [])

  if (!update || dismissed) return null
  const percent = progress ? progressPercent(progress.downloaded, progress.total) : null

  const install = () => {
    setInstalling(true)
    // A failure leaves the progress where it stopped; Dismiss still hides the notice.
    downloadAndInstallUpdate((downloaded, total) => setProgress({ downloaded, total })).catch(() => {})
  }

  return (
    <div
      role="status"
      className="fixed right-4 bottom-4 z-[200] flex w-full max-w-sm flex-col gap-3 rounded-lg border border-border bg-card p-4 text-card-foreground shadow-lg"
    >
      <div className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <p className="font-medium">
            {update.version ? t('nav.updateAvailableVersion', { version: update.version }) : t('nav.updateAvailable')}
          </p>
          {update.body && <p className="line-clamp-2 text-sm text-muted-foreground">{update.body}</p>}
        </div>
        <Button
          type="button"
          variant="ghost"
          size="icon-sm"
          aria-label={t('common.dismiss')}
          onClick={() => setDismissed(true)}
        >
          <XIcon aria-hidden />
        </Button>
      </div>
      {installing ? (
        <div className="flex items-center gap-3">
          <Loader2Icon className="size-4 animate-spin" aria-hidden />
          <div className="h-2 flex-1 overflow-hidden rounded-full bg-muted">
            <div
              className="h-full bg-primary transition-[width]"
              style={{ width: `${percent ?? 0}%` }}
              data-testid="update-progress"
            />
          </div>
          {percent !== null && <span className="font-mono text-sm text-muted-foreground">{percent}%</span>}
        </div>
      ) : (
        <Button type="button" className="w-full" onClick={install}>
          <DownloadIcon aria-hidden />
          {t('nav.downloadAndRestart')}
        </Button>
      )}
    </div>
  )
}
