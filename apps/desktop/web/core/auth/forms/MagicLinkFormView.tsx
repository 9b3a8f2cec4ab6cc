import { useForm } from '@tanstack/react-form'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { FormErrorLine } from '../components/FormField'
import { SubmitButton } from '../components/SubmitButton'
import { EmailField } from '../components/TextField'
import { emailField, ForgotPasswordForm } from './formRecords'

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
    <div className="space-y-6">
      <div className="space-y-2">
        <h1 className="font-heading text-3xl font-medium">{t('auth.magicLink')}</h1>
        <p className="text-sm text-muted-foreground">{t('auth.magicLinkSubtitle')}</p>
      </div>
      <FormErrorLine error={error} />
      <form
        noValidate
        className="space-y-4"
        onSubmit={(event) => {
          event.preventDefault()
          event.stopPropagation()
          void form.handleSubmit()
        }}
      >
        <form.Field name="email" validators={{ onChange: emailField }}>
          {(field) => <EmailField field={field} hint={t('auth.emailTooltip')} />}
        </form.Field>
        <SubmitButton form={form} isLoading={isLoading} label={t('auth.sendMagicLink')} busyLabel={t('auth.sending')} />
      </form>
      <p className="text-center text-sm text-muted-foreground">{loginSlot}</p>
    </div>
  )
}
