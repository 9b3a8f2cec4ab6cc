import { useTranslation } from 'react-i18next'
import { ConfirmDialog } from '../ui'
import { useAuthStore } from '../core/auth/store/AuthStore'
import { countUnsentRecordings } from '../core/auth/wipe/unsentRecordings'
import { useMagicLinkConfirmation } from './magicLinkConfirmation'

/** Asks before a sign-in link replaces the account that is signed in. */
export function MagicLinkConfirmDialog() {
  const { t } = useTranslation()
  const asking = useMagicLinkConfirmation((state) => state.resolve !== null)
  const answer = useMagicLinkConfirmation((state) => state.answer)
  const email = useAuthStore((state) => state.user?.email ?? null)
  const unsent = asking ? countUnsentRecordings() : 0
  const who = email ? t('auth.signInOverSignedInAs', { email }) : t('auth.signInOverSomeoneSignedIn')
  const description = [who, t('auth.signInOverBody'), ...(unsent > 0 ? [t('auth.signInOverUnsentWarning')] : [])]
  return (
    <ConfirmDialog
      open={asking}
      onOpenChange={(open) => {
        if (!open) answer(false)
      }}
      title={t('auth.signInOverTitle')}
      description={description.join(' ')}
      confirmLabel={t('auth.signInWithLink')}
      onConfirm={() => answer(true)}
    />
  )
}
