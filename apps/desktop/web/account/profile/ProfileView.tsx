import { CalendarIcon, MailIcon, MapPinIcon, UserIcon, type LucideIcon } from 'lucide-react'
import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import type { User } from '../../core/records'
import { BackButton, Button, formatDateTime, useDateFormat } from '../../ui'

export interface ProfileViewProps {
  user: User
  onLogout: () => void
  onNavigateHome: () => void
}

// The id is for support: it shows after this many clicks on the name.
const clicksToShowId = 10

function capitaliseWords(text: string): string {
  return text.replace(/\b\p{L}/gu, (letter) => letter.toUpperCase())
}

export interface ProfileRowProps {
  icon: LucideIcon
  label: string
  value: string | null | undefined
}

export function ProfileRow({ icon: Icon, label, value }: ProfileRowProps) {
  return (
    <div className="flex items-center gap-3 border-b border-border py-3 last:border-b-0">
      <Icon aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      <dt className="w-32 shrink-0 text-sm text-muted-foreground">{label}</dt>
      <dd className="min-w-0 flex-1 truncate text-sm">{value ?? '-'}</dd>
    </div>
  )
}

/** The signed-in user's own record, read only, with sign-out. */
export function ProfileView({ user, onLogout, onNavigateHome }: ProfileViewProps) {
  const { t } = useTranslation()
  // Re-rendered when the date format changes.
  useDateFormat()
  const [nameClicks, setNameClicks] = useState(0)
  const memberSince = formatDateTime(user.meta?.qv?.createdAt || user.meta?.fenwyre?.createdAt || null)

  return (
    <section className="mx-auto flex w-full max-w-2xl flex-col gap-6 p-4 sm:p-6">
      <header className="flex items-center gap-3">
        <BackButton label={t('common.back')} onClick={onNavigateHome} />
        <h1 className="font-heading text-2xl font-semibold">{t('nav.profile')}</h1>
      </header>
      <div className="flex flex-col items-center gap-2 text-center">
        <div className="flex size-20 items-center justify-center rounded-full bg-primary/10 text-primary">
          <UserIcon aria-hidden="true" className="size-10" />
        </div>
        <h2 className="cursor-default text-xl font-semibold" onClick={() => setNameClicks((count) => count + 1)}>
          {user.name.fullName}
        </h2>
        <p className="text-sm text-muted-foreground">{capitaliseWords(user.role)}</p>
        {nameClicks >= clicksToShowId && <p className="font-mono text-xs text-muted-foreground">{user.id}</p>}
      </div>
      <section aria-labelledby="profile-account" className="rounded-xl border border-border bg-card px-4">
        <h3 id="profile-account" className="pt-4 text-sm font-semibold">
          {t('profile.account')}
        </h3>
        <dl>
          <ProfileRow icon={MailIcon} label={t('profile.email')} value={user.email} />
          <ProfileRow icon={UserIcon} label={t('profile.firstName')} value={user.name.firstName} />
          <ProfileRow icon={UserIcon} label={t('profile.lastName')} value={user.name.lastName} />
          <ProfileRow icon={MapPinIcon} label={t('profile.location')} value={user.location} />
          <ProfileRow icon={CalendarIcon} label={t('profile.memberSince')} value={memberSince} />
        </dl>
      </section>
      <Button variant="outline" className="w-fit self-center" onClick={onLogout}>
        {t('nav.signOut')}
      </Button>
    </section>
  )
}
