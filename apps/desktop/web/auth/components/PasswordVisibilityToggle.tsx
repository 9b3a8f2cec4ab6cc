import { EyeIcon, EyeOffIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { focusRingClass } from '../../ui'

export function PasswordVisibilityToggle({ visible, onToggle }: { visible: boolean; onToggle: () => void }) {
  const { t } = useTranslation()
  const label = visible ? t('auth.hidePassword') : t('auth.showPassword')
  return (
    <button
      type="button"
      onClick={onToggle}
      aria-label={label}
      aria-pressed={visible}
      className={`absolute inset-y-0 right-0 flex items-center rounded-md px-3 text-muted-foreground hover:text-foreground ${focusRingClass}`}
    >
      {visible ? <EyeIcon className="size-4" aria-hidden /> : <EyeOffIcon className="size-4" aria-hidden />}
    </button>
  )
}
