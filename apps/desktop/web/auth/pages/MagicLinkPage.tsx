import { Link, useSearch } from '@tanstack/react-router'
import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import { requestMagicLink } from '../../core/auth/api/authApi'
import { AuthPageLayout } from '../components/AuthPageLayout'
import { MagicLinkFormView } from '../forms/MagicLinkFormView'
import type { ForgotPasswordForm } from '../../core/auth/formRecords'
import { BackLink } from './BackLink'
import { magicLinkFailedMessage } from './errorLines'
import { useDocumentTitle } from './useDocumentTitle'

const log = createLogger('MagicLinkPage')

export function MagicLinkPage() {
  const { t } = useTranslation()
  useDocumentTitle('Check Your Inbox - Talvane')
  const { email } = useSearch({ from: '/guest/magic-link' })
  const [error, setError] = useState<string | null>(null)
  const [isLoading, setIsLoading] = useState(false)
  const [sent, setSent] = useState(false)

  const handleSubmit = async (values: ForgotPasswordForm) => {
    setError(null)
    setIsLoading(true)
    try {
      await requestMagicLink(values.email)
      setSent(true)
    } catch (failure) {
      log.warn('Failed to send magic link', failure)
      setError(magicLinkFailedMessage)
    } finally {
      setIsLoading(false)
    }
  }

  const backToLogin = (
    <Link to="/login" className="underline underline-offset-2 hover:text-foreground">
      {t('auth.backToLogin')}
    </Link>
  )

  return (
    <AuthPageLayout backSlot={<BackLink to="/login" label={t('auth.backToLoginLabel')} />}>
      {sent ? (
        <div className="space-y-4 text-center">
          <h1 className="font-heading text-3xl font-medium">{t('auth.checkInbox')}</h1>
          <p className="text-sm text-muted-foreground">{t('auth.magicLinkSent')}</p>
          <p className="text-sm text-muted-foreground">{backToLogin}</p>
        </div>
      ) : (
        <MagicLinkFormView
          onSubmit={handleSubmit}
          loginSlot={backToLogin}
          error={error}
          isLoading={isLoading}
          defaultEmail={email ?? ''}
        />
      )}
    </AuthPageLayout>
  )
}
