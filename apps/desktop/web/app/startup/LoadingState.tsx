import { useTranslation } from 'react-i18next'

export function LoadingState() {
  const { t } = useTranslation()
  return (
    <div
      role="status"
      aria-label={t('common.loadingLabel')}
      className="flex min-h-screen items-center justify-center bg-background"
    >
      <span className="sr-only">{t('common.loadingProgress')}</span>
    </div>
  )
}
