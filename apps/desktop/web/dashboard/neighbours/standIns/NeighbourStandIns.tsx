// Plain stand-ins for the views and dialogs of subsystems built beside the dashboard. Each
// takes the props its real part will take and shows only what a user needs to get by.
import { useTranslation } from 'react-i18next'
import type { User } from '../../../core/records'
import { BackButton, Button } from '../../../ui'
import type { PodiumActiveSession } from './neighbourCalls'

const standIn = (name: string) => ({ 'data-stand-in': name })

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
      {...standIn('ActivePodiumSessionBanner')}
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

export interface ProfileViewProps {
  user: User
  onNavigateHome: () => void
  onLogout: () => void
}

export function ProfileView({ user, onNavigateHome, onLogout }: ProfileViewProps) {
  const { t } = useTranslation()
  return (
    <section className="flex flex-col gap-3 p-4" {...standIn('ProfileView')}>
      <BackButton label={t('common.back')} onClick={onNavigateHome} />
      <h1 className="text-xl font-semibold">{t('profile.title')}</h1>
      <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-sm">
        <dt>{t('profile.firstName')}</dt>
        <dd>{user.name.firstName}</dd>
        <dt>{t('profile.lastName')}</dt>
        <dd>{user.name.lastName}</dd>
        <dt>{t('profile.email')}</dt>
        <dd>{user.email}</dd>
      </dl>
      <Button variant="outline" className="w-fit" onClick={onLogout}>
        {t('nav.signOut')}
      </Button>
    </section>
  )
}
