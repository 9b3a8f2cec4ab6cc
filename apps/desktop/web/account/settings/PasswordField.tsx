import { useState } from 'react'
import { PasswordVisibilityToggle } from '../../auth'
import { Input, Label } from '../../ui'

export interface PasswordFieldProps {
  id: string
  label: string
  autoComplete: 'current-password' | 'new-password'
  placeholder: string
  value: string
  onChange: (value: string) => void
}

/** A password input of the account tab, with its own show/hide toggle, hidden at first. */
export function PasswordField({ id, label, autoComplete, placeholder, value, onChange }: PasswordFieldProps) {
  const [visible, setVisible] = useState(false)
  return (
    <div className="flex flex-col gap-1.5">
      <Label htmlFor={id} className="text-xs font-semibold tracking-wide text-muted-foreground uppercase">
        {label}
      </Label>
      <div className="relative">
        <Input
          id={id}
          type={visible ? 'text' : 'password'}
          autoComplete={autoComplete}
          placeholder={placeholder}
          value={value}
          onChange={(event) => onChange(event.target.value)}
          className="pr-11"
        />
        <PasswordVisibilityToggle visible={visible} onToggle={() => setVisible((shown) => !shown)} />
      </div>
    </div>
  )
}
