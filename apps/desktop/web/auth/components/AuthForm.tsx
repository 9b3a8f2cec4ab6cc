import type { ReactNode } from 'react'
import { FormErrorLine } from './FormField'

export interface AuthFormProps {
  title: string
  subtitle: string
  /** Between the subtitle and the error line. */
  intro?: ReactNode
  error: string | null
  /** Shown after the error text, such as a link to where the person can go on. */
  errorAction?: ReactNode
  onSubmit: () => void
  children: ReactNode
  /** Under the form. */
  footer?: ReactNode
}

/** The frame every sign-in view shares: heading, subtitle, error line and the form. */
export function AuthForm({ title, subtitle, intro, error, errorAction, onSubmit, children, footer }: AuthFormProps) {
  return (
    <div className="space-y-6">
      <div className="space-y-2">
        <h1 className="font-heading text-3xl font-medium">{title}</h1>
        <p className="text-sm text-muted-foreground">{subtitle}</p>
      </div>
      {intro}
      <FormErrorLine error={error} action={errorAction} />
      <form
        noValidate
        className="space-y-4"
        onSubmit={(event) => {
          event.preventDefault()
          event.stopPropagation()
          onSubmit()
        }}
      >
        {children}
      </form>
      {footer}
    </div>
  )
}
