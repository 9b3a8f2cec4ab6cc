import { useTranslation } from 'react-i18next'
import { Button } from '../../ui'
import type { PodiumActiveSession } from '../api/podiumApi'

/**
 * STAND-IN for the dashboard's banner of a running podium recording: it takes the full
 * banner's props and offers its two actions, view and stop, without the podium widgets.
 */
export interface ActivePodiumSessionBannerProps {
  session: PodiumActiveSession
  onView: () => void
  onStop: () => void
}

export function ActivePodiumSessionBanner({ session, onView, onStop }: ActivePodiumSessionBannerProps) {
  const { t } = useTranslation()
  return (
    <div
      role="status"
      aria-live="polite"
      className="mx-4 mt-4 flex items-center gap-3 rounded-xl border p-3"
      data-stand-in="ActivePodiumSessionBanner"
    >
      <span className="flex-1 text-sm font-medium">
        {t('podium.banner.activeTitle')}: {session.podium.name ?? t('podium.banner.unnamedPodium')}
      </span>
      <Button variant="outline" size="sm" onClick={onView}>
        {t('podium.banner.view')}
      </Button>
      <Button variant="destructive" size="sm" onClick={onStop}>
        {t('podium.banner.stop')}
      </Button>
    </div>
  )
}
