import { Link, useNavigate } from '@tanstack/react-router'
import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import type { User } from '../../core/records'
import { signUp } from '../../core/auth/api/authApi'
import { AuthPageLayout } from '../components/AuthPageLayout'
import { SignUpFormView } from '../forms/SignUpFormView'
import type { SignUpForm } from '../../core/auth/formRecords'
import { useAuthStore } from '../../core/auth/store/AuthStore'
import { BackLink } from './BackLink'
import { accountCreateFailedMessage } from './errorLines'
import { isEmailTaken } from './signUpFailure'
import { warnIfSignInNotRemembered } from './unrememberedSignIn'
import { useDocumentTitle } from './useDocumentTitle'

const log = createLogger('SignUpPage')

export function SignUpPage() {
  useDocumentTitle('Sign Up - Talvane')
  const { t } = useTranslation()
  const navigate = useNavigate()
  const setAuth = useAuthStore((state) => state.setAuth)
  const [error, setError] = useState<string | null>(null)
  const [emailTaken, setEmailTaken] = useState(false)
  const [isLoading, setIsLoading] = useState(false)

  const handleSubmit = async (values: SignUpForm) => {
    setError(null)
    setEmailTaken(false)
    setIsLoading(true)
    try {
      const answer = await signUp(values)
      const { auth, ...user } = answer
      setAuth(user as User, auth.accessToken)
      toast.success(t('toast.accountCreated'))
      warnIfSignInNotRemembered(true, t)
      await navigate({ to: '/dashboard' })
    } catch (failure) {
      log.warn('Sign-up failed', failure)
      // Trying again cannot help an e-mail that already has an account: say so, and offer sign-in.
      if (isEmailTaken(failure)) {
        setEmailTaken(true)
        setError(t('auth.emailTaken'))
      } else {
        setError(accountCreateFailedMessage)
        toast.error(t('toast.accountCreateFailed'))
      }
    } finally {
      setIsLoading(false)
    }
  }

  return (
    <AuthPageLayout backSlot={<BackLink to="/" label={t('auth.backToWelcome')} />}>
      <SignUpFormView
        onSubmit={handleSubmit}
        loginSlot={<Link to="/login">{t('auth.backToLogin')}</Link>}
        error={error}
        errorAction={
          emailTaken ? (
            <Link to="/login" className="font-medium underline underline-offset-2">
              {t('auth.logIn')}
            </Link>
          ) : undefined
        }
        isLoading={isLoading}
      />
    </AuthPageLayout>
  )
}
