import { useTranslation } from 'react-i18next'
import { useUploadRecoveryStore } from '../../core/stores'

/**
 * Says, before anyone signs in, that recordings not yet uploaded are kept for the account
 * that made them and go when another account signs in here.
 */
export function UnsentRecordingsNotice() {
  const { t } = useTranslation()
  const count = useUploadRecoveryStore((state) => (state.keptForUserId === null ? 0 : state.pendingSessions.length))
  if (count === 0) return null
  return (
    <p
      role="note"
      className="mb-6 rounded-md border border-status-warning-border bg-status-warning-subtle px-3 py-2 text-sm text-status-warning-foreground"
    >
      {t('auth.unsentKeptForAccount', { count })}
    </p>
  )
}
