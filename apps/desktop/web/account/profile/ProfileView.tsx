import { useTranslation } from 'react-i18next'
import type { User } from '../../core/records'
import { BackButton, Button } from '../../ui'

/** STAND-IN for the profile page's view: the user's name and e-mail address and a sign-out button. */
export interface ProfileViewProps {
  user: User
  onNavigateHome: () => void
  onLogout: () => void
}

export function ProfileView({ user, onNavigateHome, onLogout }: ProfileViewProps) {
  const { t } = useTranslation()
  return (
    <section className="flex flex-col gap-3 p-4" data-stand-in="ProfileView">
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
