import { useTranslation } from 'react-i18next'
import { ExternalLink } from '../../ui'
import { privacyPolicyUrl, termsUrl } from '../pages/authSettings'

export function ConsentLine({ action }: { action: 'auth.actionLoggingIn' | 'auth.actionSigningUp' }) {
  const { t } = useTranslation()
  const linkClass = 'underline underline-offset-2 hover:text-foreground'
  return (
    <p className="text-center text-xs text-muted-foreground">
      {t('auth.privacyNotice', { action: t(action) })}{' '}
      <ExternalLink href={privacyPolicyUrl} className={linkClass}>
        {t('auth.privacyPolicy')}
      </ExternalLink>{' '}
      {t('auth.and')}{' '}
      <ExternalLink href={termsUrl} className={linkClass}>
        {t('auth.termsOfUse')}
      </ExternalLink>
      .
    </p>
  )
}
