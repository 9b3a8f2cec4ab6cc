import { RadioIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { Button } from '../../ui'
import type { PodiumActiveSession } from '../api/podiumApi'
import { formatElapsedSince } from '../lib/elapsedSince'
import { elapsedLabelRefreshMs, useNow } from '../lib/useNow'

export interface ActivePodiumSessionBannerProps {
  session: PodiumActiveSession
  onView: () => void
  onStop: () => void
}

/** The dashboard's notice of the user's running podium recording, with its two actions. */
export function ActivePodiumSessionBanner({ session, onView, onStop }: ActivePodiumSessionBannerProps) {
  const { t } = useTranslation()
  const elapsed = formatElapsedSince(session.startedAt, useNow(elapsedLabelRefreshMs))
  const status = t(
    session.status === 'paused' ? 'podium.cameraList.status.paused' : 'podium.cameraList.status.recording',
  )
  const parts = [session.podium.name ?? t('podium.banner.unnamedPodium'), status]
  if (elapsed) parts.push(t('podium.cameraList.recordingSince', { duration: elapsed }))
  return (
    <aside
      role="status"
      aria-live="polite"
      className="mx-4 mt-4 flex flex-wrap items-center gap-3 rounded-xl border border-status-warning/40 bg-status-warning/10 p-3 text-status-warning-foreground"
    >
      <span aria-hidden="true" className="size-2.5 shrink-0 rounded-full bg-status-warning motion-safe:animate-pulse" />
      <RadioIcon aria-hidden="true" className="size-5 shrink-0" />
      <div className="min-w-0 flex-1">
        <p className="text-sm font-semibold">{t('podium.banner.activeTitle')}</p>
        <p className="truncate text-xs">{parts.join(' · ')}</p>
      </div>
      <div className="flex shrink-0 gap-2">
        <Button variant="destructive" size="sm" onClick={onStop}>
          {t('podium.banner.stop')}
        </Button>
        <Button variant="outline" size="sm" onClick={onView}>
          {t('podium.banner.view')}
        </Button>
      </div>
    </aside>
  )
}
