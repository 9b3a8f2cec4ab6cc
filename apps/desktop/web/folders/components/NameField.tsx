import { useId, type ReactNode } from 'react'
import { Input, Label } from '../../ui'

export const folderNameMaxLength = 50

export interface NameFieldProps {
  label: ReactNode
  /** The input's accessible name when the label holds more than the name. */
  accessibleName?: string
  value: string
  onChange: (value: string) => void
  maxLength: number
  error: string | null
  placeholder?: string
  disabled?: boolean
}

/** A name input that never holds more than `maxLength` characters, with its error and counter. */
export function NameField({
  label,
  accessibleName,
  value,
  onChange,
  maxLength,
  error,
  placeholder,
  disabled,
}: NameFieldProps) {
  const id = useId()
  return (
    <div className="flex flex-col gap-2">
      <Label htmlFor={id}>{label}</Label>
      <Input
        id={id}
        aria-label={accessibleName}
        aria-invalid={error !== null || undefined}
        aria-describedby={error !== null ? `${id}-error` : undefined}
        autoFocus
        maxLength={maxLength}
        placeholder={placeholder}
        disabled={disabled}
        value={value}
        onChange={(event) => {
          // A paste that would still run past the limit is refused as a whole.
          if (event.target.value.length <= maxLength) onChange(event.target.value)
        }}
      />
      <div className="flex items-start justify-between gap-3 text-xs">
        <span id={`${id}-error`} role={error !== null ? 'alert' : undefined} className="text-destructive">
          {error}
        </span>
        <span aria-live="polite" className="shrink-0 text-muted-foreground">
          {value.length}/{maxLength}
        </span>
      </div>
    </div>
  )
}
