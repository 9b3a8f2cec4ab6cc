import { CheckIcon, MinusIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { passwordRules } from '../../core/auth/formRecords'

export function PasswordChecklist({ value }: { value: string }) {
  const { t } = useTranslation()
  return (
    <div className="text-sm">
      <p className="mb-1 font-medium">{t('auth.passwordMustInclude')}</p>
      <ul className="space-y-0.5">
        {passwordRules.map((rule) => {
          const met = rule.test(value)
          return (
            <li key={rule.label} className="flex items-center gap-2" data-met={met}>
              {met ? (
                <CheckIcon className="size-3.5 text-status-success-foreground" aria-hidden />
              ) : (
                <MinusIcon className="size-3.5 text-muted-foreground" aria-hidden />
              )}
              {rule.label}
            </li>
          )
        })}
      </ul>
    </div>
  )
}
