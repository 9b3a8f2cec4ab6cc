import { useNavigate } from '@tanstack/react-router'
import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { login, sendForgotPasswordEmail } from '../../core/auth/api/authApi'
import { AuthPageLayout } from '../components/AuthPageLayout'
import { LoginFormView } from '../forms/LoginFormView'
import type { LoginForm } from '../../core/auth/formRecords'
import { useAuthStore } from '../../core/auth/store/AuthStore'
import { BackLink } from './BackLink'
import { emailFirstMessage, passwordResetFailedMessage } from './errorLines'
import { classifySignInFailure, signInFailureMessage } from './signInFailure'
import { warnIfSignInNotRemembered } from './unrememberedSignIn'
import { useDocumentTitle } from './useDocumentTitle'

const log = createLogger('LoginPage')

export function LoginPage() {
  useDocumentTitle('Log In - Talvane')
  const { t } = useTranslation()
  const navigate = useNavigate()
  const setAuth = useAuthStore((state) => state.setAuth)
  const [error, setError] = useState<string | null>(null)
  const [isLoading, setIsLoading] = useState(false)

  const handleSubmit = async (values: LoginForm) => {
    setError(null)
    setIsLoading(true)
    try {
      const answer = await login(values.email, values.password, values.rememberMe)
      setAuth(answer.self, answer.accessToken)
      toast.success(t('toast.welcomeBack'))
      warnIfSignInNotRemembered(values.rememberMe, t)
      await navigate({ to: '/dashboard' })
    } catch (failure) {
      log.warn('Login failed', failure)
      const kind = classifySignInFailure(failure)
      const message = signInFailureMessage(kind, t)
      setError(message)
      // "Check your credentials" would send the user after the wrong problem.
      if (kind === 'credentials') toast.error(t('toast.loginFailed'))
      else toast.error(message)
    } finally {
      setIsLoading(false)
    }
  }

  const handleForgotPassword = async (email: string) => {
    if (email === '') {
      setError(emailFirstMessage)
      return
    }
    setError(null)
    try {
      await sendForgotPasswordEmail(email)
      toast.success(t('toast.passwordResetSent'))
    } catch (failure) {
      log.warn('Failed to send password reset email', failure)
      setError(passwordResetFailedMessage)
      toast.error(t('toast.passwordResetFailed'))
    }
  }

  return (
    <AuthPageLayout backSlot={<BackLink to="/" label={t('auth.backToWelcome')} />}>
      <LoginFormView
        onSubmit={handleSubmit}
        onMagicLink={(email) => void navigate({ to: '/magic-link', search: email === '' ? {} : { email } })}
        onForgotPassword={(email) => void handleForgotPassword(email)}
        onSignUp={() => void navigate({ to: '/signup' })}
        error={error}
        isLoading={isLoading}
      />
    </AuthPageLayout>
  )
}
