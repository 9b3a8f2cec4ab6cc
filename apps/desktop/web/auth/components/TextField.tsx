import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Input } from '../../ui'
import { checkOnBlur, type FieldMetaLike, FormField, shownError } from './FormField'

/** What these fields use of a TanStack Form field whose value is a string. */
export interface TextFieldApi {
  name: string
  state: { value: string; meta: FieldMetaLike }
  handleChange: (value: string) => void
  handleBlur: () => void
  validate: (cause: 'change') => unknown
}

export interface TextFieldProps {
  field: TextFieldApi
  label: string
  /** Absent: the control has no hint tooltip. */
  hint?: ReactNode
  type?: 'email' | 'password' | 'text'
  autoComplete: string
  placeholder: string
  className?: string
  /** Absent: the field's first error once touched. */
  error?: string | null
  /** The error line is for screen readers only. */
  errorHidden?: boolean
  after?: ReactNode
}

/** A text input bound to a form field: its value, its error once touched, and a check on leaving it. */
export function TextField({
  field,
  label,
  hint,
  type,
  autoComplete,
  placeholder,
  className,
  error = shownError(field.state.meta),
  errorHidden,
  after,
}: TextFieldProps) {
  return (
    <FormField
      name={field.name}
      label={label}
      hint={hint}
      error={error}
      errorHidden={errorHidden}
      control={(props) => (
        <Input
          {...props}
          type={type}
          autoComplete={autoComplete}
          placeholder={placeholder}
          className={className}
          value={field.state.value}
          onChange={(event) => field.handleChange(event.target.value)}
          onBlur={() => checkOnBlur(field)}
        />
      )}
      after={after}
    />
  )
}

export function EmailField({ field, hint }: { field: TextFieldApi; hint: string }) {
  const { t } = useTranslation()
  return (
    <TextField
      field={field}
      label={t('auth.emailAddress')}
      hint={hint}
      type="email"
      autoComplete="email"
      placeholder={t('auth.emailPlaceholder')}
    />
  )
}
