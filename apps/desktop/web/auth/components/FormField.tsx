import { type ReactElement, type ReactNode } from 'react'
import { FieldHint } from './FieldHint'
import { formErrorText } from '../../core/auth/formRecords'

export interface FieldMetaLike {
  isTouched: boolean
  errors: readonly unknown[]
}

/** The first error of a touched field, as text; null when none shows. */
export function shownError(meta: FieldMetaLike): string | null {
  if (!meta.isTouched || meta.errors.length === 0) return null
  return formErrorText(meta.errors[0])
}

export interface ControlProps {
  id: string
  name: string
  'aria-invalid': boolean | undefined
  'aria-describedby': string
}

export function FormField({
  name,
  label,
  hint,
  error,
  errorHidden = false,
  control,
  after,
}: {
  name: string
  label: string
  /** Absent: the control has no hint tooltip. */
  hint?: ReactNode
  error: string | null
  /** The error line is for screen readers only. */
  errorHidden?: boolean
  control: (props: ControlProps) => ReactElement
  after?: ReactNode
}) {
  const descriptionId = `${name}-desc`
  const errorId = `${name}-error`
  const describedBy = [hint === undefined ? null : descriptionId, error === null ? null : errorId]
    .filter((id) => id !== null)
    .join(' ')
  const props: ControlProps = {
    id: name,
    name,
    'aria-invalid': error === null ? undefined : true,
    'aria-describedby': describedBy,
  }
  const element = control(props)
  return (
    <div className="space-y-1.5">
      <label htmlFor={name} className="sr-only">
        {label}
      </label>
      <div className="relative">
        {hint === undefined ? element : <FieldHint content={hint} descriptionId={descriptionId} control={element} />}
        {after}
      </div>
      {error !== null && (
        <p id={errorId} role="alert" className={errorHidden ? 'sr-only' : 'text-sm text-destructive'}>
          {error}
        </p>
      )}
    </div>
  )
}

export function FormErrorLine({ error, action }: { error: string | null; action?: ReactNode }) {
  if (error === null) return null
  return (
    <p role="alert" className="rounded-md bg-destructive/10 px-3 py-2 text-sm text-destructive">
      {error}
      {action !== undefined && <> {action}</>}
    </p>
  )
}

interface BlurrableField {
  handleBlur: () => void
  validate: (cause: 'change') => unknown
}

/**
 * Leaving a field marks it touched and checks it with the same rules as a change, so the
 * error line always shows the latest check.
 */
export function checkOnBlur(field: BlurrableField): void {
  field.handleBlur()
  void field.validate('change')
}
