import { ConfirmDialog } from '../../ui'
import { useAuthStore } from '../auth/store/AuthStore'
import { countUnsentRecordings } from '../auth/wipe/unsentRecordings'
import { useMagicLinkConfirmation } from './magicLinkConfirmation'

export const signInOverTitle = 'Sign in with this link?'

/** Asks before a sign-in link replaces the account that is signed in. */
export function MagicLinkConfirmDialog() {
  const asking = useMagicLinkConfirmation((state) => state.resolve !== null)
  const answer = useMagicLinkConfirmation((state) => state.answer)
  const email = useAuthStore((state) => state.user?.email ?? null)
  const unsent = asking ? countUnsentRecordings() : 0
  const who = email ? `You are signed in as ${email}.` : 'Someone is signed in.'
  const loss = unsent > 0 ? ' Recordings that have not been uploaded yet will be deleted from this device.' : ''
  return (
    <ConfirmDialog
      open={asking}
      onOpenChange={(open) => {
        if (!open) answer(false)
      }}
      title={signInOverTitle}
      description={`${who} The link signs you in to the account it was sent to instead.${loss}`}
      confirmLabel="Sign in with link"
      onConfirm={() => answer(true)}
    />
  )
}
