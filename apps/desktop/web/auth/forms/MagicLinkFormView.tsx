import { useForm } from '@tanstack/react-form'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { AuthForm } from '../components/AuthForm'
import { SubmitButton } from '../components/SubmitButton'
import { EmailField } from '../components/TextField'
import { emailField, ForgotPasswordForm } from '../../core/auth/formRecords'

export interface MagicLinkFormViewProps {
  onSubmit: (values: ForgotPasswordForm) => Promise<void> | void
  loginSlot: ReactNode
  error: string | null
  isLoading: boolean
  defaultEmail: string
}

export function MagicLinkFormView({ onSubmit, loginSlot, error, isLoading, defaultEmail }: MagicLinkFormViewProps) {
  const { t } = useTranslation()
  const form = useForm({
    defaultValues: { email: defaultEmail },
    validators: { onSubmit: ForgotPasswordForm },
    onSubmit: async ({ value }) => {
      await onSubmit(value)
    },
  })
  return (
    <AuthForm
      title={t('auth.magicLink')}
      subtitle={t('auth.magicLinkSubtitle')}
      error={error}
      onSubmit={() => void form.handleSubmit()}
      footer={<p className="text-center text-sm text-muted-foreground">{loginSlot}</p>}
    >
      <form.Field name="email" validators={{ onChange: emailField }}>
        {(field) => <EmailField field={field} hint={t('auth.emailTooltip')} />}
      </form.Field>
      <SubmitButton form={form} isLoading={isLoading} label={t('auth.sendMagicLink')} busyLabel={t('auth.sending')} />
    </AuthForm>
  )
}
