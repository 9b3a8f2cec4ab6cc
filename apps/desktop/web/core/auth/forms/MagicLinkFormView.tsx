import { useForm } from '@tanstack/react-form'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Button, Input } from '../../../ui'
import { checkOnBlur, FormErrorLine, FormField, shownError } from '../components/FormField'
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
          {(field) => (
            <FormField
              name="email"
              label={t('auth.emailAddress')}
              hint={t('auth.emailTooltip')}
              error={shownError(field.state.meta)}
              control={(props) => (
                <Input
                  {...props}
                  type="email"
                  autoComplete="email"
                  placeholder={t('auth.emailPlaceholder')}
                  value={field.state.value}
                  onChange={(event) => field.handleChange(event.target.value)}
                  onBlur={() => checkOnBlur(field)}
                />
              )}
            />
          )}
        </form.Field>
        <form.Subscribe selector={(state) => [state.canSubmit, state.isSubmitting] as const}>
          {([canSubmit, isSubmitting]) => {
            const busy = isSubmitting || isLoading
            return (
              <Button type="submit" size="lg" className="w-full" disabled={!canSubmit || busy} aria-busy={busy}>
                {busy ? t('auth.sending') : t('auth.sendMagicLink')}
              </Button>
            )
          }}
        </form.Subscribe>
      </form>
      <p className="text-center text-sm text-muted-foreground">{loginSlot}</p>
    </div>
  )
}
