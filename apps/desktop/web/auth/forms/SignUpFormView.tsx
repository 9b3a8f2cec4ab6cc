import { useForm } from '@tanstack/react-form'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import {
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../ui'
import { AuthForm } from '../components/AuthForm'
import { ConsentLine } from '../components/ConsentLine'
import { checkOnBlur, FormField, shownError } from '../components/FormField'
import { PasswordChecklist } from '../components/PasswordChecklist'
import { PasswordField } from '../components/PasswordField'
import { SubmitButton } from '../components/SubmitButton'
import { EmailField, TextField } from '../components/TextField'
import { signUpCountries } from '../pages/authSettings'
import { CountryChoice } from '../components/CountryChoice'
import {
  fullNameOf,
  passwordRules,
  SignUpForm,
  signUpFieldRules,
  signUpFormDefaults,
} from '../../core/auth/formRecords'

export interface SignUpFormViewProps {
  onSubmit: (values: SignUpForm) => Promise<void> | void
  loginSlot: ReactNode
  error: string | null
  /** After the error text: where to go on from it. */
  errorAction?: ReactNode
  isLoading: boolean
}

function ruleOf<S>(schema: S) {
  return { onChange: schema }
}

export function SignUpFormView({ onSubmit, loginSlot, error, errorAction, isLoading }: SignUpFormViewProps) {
  const { t } = useTranslation()
  const form = useForm({
    defaultValues: signUpFormDefaults,
    validators: { onSubmit: SignUpForm },
    onSubmit: async ({ value }) => {
      await onSubmit({ ...value, name: fullNameOf(value) })
    },
  })

  return (
    <AuthForm
      title={t('auth.signUp')}
      subtitle={t('auth.signUpSubtitle')}
      intro={
        <p className="flex items-center gap-2 text-sm text-muted-foreground">
          {t('auth.orgQuestion')}
          <Tooltip>
            <TooltipTrigger asChild>
              <span
                tabIndex={0}
                className="inline-flex size-5 shrink-0 items-center justify-center rounded-full border border-border text-xs"
              >
                ?
              </span>
            </TooltipTrigger>
            <TooltipContent side="right" sideOffset={8} className="max-w-64">
              {t('auth.orgTooltip')}
            </TooltipContent>
          </Tooltip>
        </p>
      }
      error={error}
      errorAction={errorAction}
      onSubmit={() => void form.handleSubmit()}
      footer={
        <p className="text-center text-sm text-muted-foreground">
          {t('auth.alreadyHaveAccount')}{' '}
          <span className="font-bold text-foreground underline underline-offset-2">{loginSlot}</span>
        </p>
      }
    >
      <div className="grid grid-cols-2 gap-3">
        <form.Field name="firstName" validators={ruleOf(signUpFieldRules.firstName)}>
          {(field) => (
            <TextField
              field={field}
              label={t('auth.firstName')}
              hint={t('auth.firstNameTooltip')}
              autoComplete="given-name"
              placeholder={t('auth.firstName')}
            />
          )}
        </form.Field>
        <form.Field name="lastName" validators={ruleOf(signUpFieldRules.lastName)}>
          {(field) => (
            <TextField
              field={field}
              label={t('auth.lastName')}
              hint={t('auth.lastNameTooltip')}
              autoComplete="family-name"
              placeholder={t('auth.lastName')}
            />
          )}
        </form.Field>
      </div>
      <form.Field name="email" validators={ruleOf(signUpFieldRules.email)}>
        {(field) => <EmailField field={field} hint={t('auth.emailSignupTooltip')} />}
      </form.Field>
      <form.Field name="country" validators={ruleOf(signUpFieldRules.country)}>
        {(field) => (
          <FormField
            name="country"
            label={t('auth.country')}
            error={shownError(field.state.meta)}
            control={({ 'aria-describedby': describedBy, ...props }) => (
              <Select
                name="country"
                value={field.state.value === '' ? undefined : field.state.value}
                onValueChange={(value) => field.handleChange(value)}
                onOpenChange={(open) => {
                  if (!open) checkOnBlur(field)
                }}
              >
                <SelectTrigger {...props} aria-describedby={describedBy === '' ? undefined : describedBy}>
                  <SelectValue placeholder={t('auth.country')} />
                </SelectTrigger>
                <SelectContent position="popper" side="bottom">
                  {signUpCountries.map((country) => (
                    <SelectItem key={country.code} value={country.code}>
                      <CountryChoice country={country} />
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            )}
          />
        )}
      </form.Field>
      <form.Field name="password" validators={ruleOf(signUpFieldRules.password)}>
        {(field) => (
          <>
            <PasswordField
              field={field}
              label={t('auth.password')}
              hint={<PasswordChecklist value={field.state.value} />}
              autoComplete="new-password"
              placeholder={t('auth.password')}
              error={field.state.value === '' ? null : shownError(field.state.meta)}
              errorHidden
            />
            <ul className="sr-only" aria-label={t('auth.passwordMustInclude')} aria-live="polite">
              {passwordRules.map((passwordRule) => (
                <li key={passwordRule.label}>
                  {passwordRule.label}:{' '}
                  {passwordRule.test(field.state.value) ? t('auth.ruleMet') : t('auth.ruleNotMet')}
                </li>
              ))}
            </ul>
          </>
        )}
      </form.Field>
      <form.Field
        name="confirmPassword"
        validators={{
          ...ruleOf(signUpFieldRules.confirmPassword),
          onChangeListenTo: ['password'],
        }}
      >
        {(field) => (
          <PasswordField
            field={field}
            label={t('auth.confirmPassword')}
            hint={t('auth.confirmPasswordTooltip')}
            autoComplete="new-password"
            placeholder={t('auth.confirmPassword')}
          />
        )}
      </form.Field>
      <SubmitButton
        form={form}
        isLoading={isLoading}
        label={t('auth.register')}
        busyLabel={t('auth.creatingAccount')}
      />
      <ConsentLine action="auth.actionSigningUp" />
    </AuthForm>
  )
}
