import { useForm } from '@tanstack/react-form'
import { MailIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { Button, Checkbox, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'
import { AuthForm } from '../components/AuthForm'
import { ConsentLine } from '../components/ConsentLine'
import { PasswordField } from '../components/PasswordField'
import { SubmitButton } from '../components/SubmitButton'
import { EmailField } from '../components/TextField'
import { LoginForm, loginFieldRules, loginFormDefaults } from '../../core/auth/formRecords'

export interface LoginFormViewProps {
  onSubmit: (values: LoginForm) => Promise<void> | void
  onMagicLink: (email: string) => void
  onForgotPassword: (email: string) => void
  onSignUp: () => void
  error: string | null
  isLoading: boolean
}

export function LoginFormView({
  onSubmit,
  onMagicLink,
  onForgotPassword,
  onSignUp,
  error,
  isLoading,
}: LoginFormViewProps) {
  const { t } = useTranslation()
  const form = useForm({
    defaultValues: loginFormDefaults,
    validators: { onSubmit: LoginForm },
    onSubmit: async ({ value }) => {
      await onSubmit(value)
    },
  })

  return (
    <AuthForm
      title={t('auth.login')}
      subtitle={t('auth.loginSubtitle')}
      error={error}
      onSubmit={() => void form.handleSubmit()}
      footer={
        <p className="text-center text-sm text-muted-foreground">
          {t('auth.noAccount')}{' '}
          <Tooltip>
            <TooltipTrigger asChild>
              <button
                type="button"
                className="font-medium text-foreground underline-offset-2 hover:underline"
                onClick={onSignUp}
              >
                {t('auth.signUp')}
              </button>
            </TooltipTrigger>
            <TooltipContent>{t('auth.signUpTooltip')}</TooltipContent>
          </Tooltip>
        </p>
      }
    >
      <form.Field name="email" validators={{ onChange: loginFieldRules.email }}>
        {(field) => <EmailField field={field} hint={t('auth.emailTooltip')} />}
      </form.Field>
      <form.Field name="password" validators={{ onChange: loginFieldRules.password }}>
        {(field) => (
          <PasswordField
            field={field}
            label={t('auth.password')}
            hint={t('auth.passwordTooltip')}
            autoComplete="current-password"
            placeholder={t('auth.password')}
          />
        )}
      </form.Field>
      <div className="flex items-center justify-between gap-4">
        <form.Field name="rememberMe">
          {(field) => (
            <Tooltip>
              <TooltipTrigger asChild>
                <label className="flex items-center gap-2 text-sm">
                  <Checkbox
                    name="rememberMe"
                    checked={field.state.value}
                    onCheckedChange={(checked) => field.handleChange(checked === true)}
                  />
                  {t('auth.rememberMe')}
                </label>
              </TooltipTrigger>
              <TooltipContent>{t('auth.rememberMeTooltip')}</TooltipContent>
            </Tooltip>
          )}
        </form.Field>
        <Tooltip>
          <TooltipTrigger asChild>
            <button
              type="button"
              className="text-sm font-medium underline-offset-2 hover:underline"
              onClick={() => onForgotPassword(form.getFieldValue('email'))}
            >
              {t('auth.forgotPassword')}
            </button>
          </TooltipTrigger>
          <TooltipContent>{t('auth.forgotPasswordTooltip')}</TooltipContent>
        </Tooltip>
      </div>
      <SubmitButton form={form} isLoading={isLoading} label={t('auth.logIn')} busyLabel={t('auth.loggingIn')} />
      <ConsentLine action="auth.actionLoggingIn" />
      <div className="flex items-center gap-3" role="separator" aria-label={t('common.or')}>
        <span className="h-px flex-1 bg-border" />
        <span className="text-xs text-muted-foreground">{t('common.or')}</span>
        <span className="h-px flex-1 bg-border" />
      </div>
      <Tooltip>
        <TooltipTrigger asChild>
          <Button
            type="button"
            variant="secondary"
            size="lg"
            className="w-full"
            disabled={isLoading}
            onClick={() => onMagicLink(form.getFieldValue('email'))}
          >
            <MailIcon aria-hidden />
            {t('auth.loginWithEmail')}
          </Button>
        </TooltipTrigger>
        <TooltipContent>{t('auth.magicLinkTooltip')}</TooltipContent>
      </Tooltip>
    </AuthForm>
  )
}
