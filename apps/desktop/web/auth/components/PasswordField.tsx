import { useState, type ReactNode } from 'react'
import { PasswordVisibilityToggle } from './PasswordVisibilityToggle'
import { TextField, type TextFieldApi } from './TextField'

/** A password input with its own show/hide toggle. */
export function PasswordField({
  field,
  label,
  hint,
  autoComplete,
  placeholder,
  error,
  errorHidden,
}: {
  field: TextFieldApi
  label: string
  hint: ReactNode
  autoComplete: 'current-password' | 'new-password'
  placeholder: string
  /** Absent: the field's first error once touched. */
  error?: string | null
  /** The error line is for screen readers only. */
  errorHidden?: boolean
}) {
  const [visible, setVisible] = useState(false)
  return (
    <TextField
      field={field}
      label={label}
      hint={hint}
      type={visible ? 'text' : 'password'}
      autoComplete={autoComplete}
      placeholder={placeholder}
      className="pr-11"
      error={error}
      errorHidden={errorHidden}
      after={<PasswordVisibilityToggle visible={visible} onToggle={() => setVisible((v) => !v)} />}
    />
  )
}
