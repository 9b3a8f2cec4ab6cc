import { useCallback, useState, type ReactNode } from 'react'
import { ConfirmDialog } from '../../../ui'
import { countUnsentRecordings } from '../wipe/unsentRecordings'
import { useAuthStore } from './AuthStore'

export interface SignOut {
  /** Signs out at once, or first asks when unsent recordings would be deleted; true once signed out. */
  signOut: () => Promise<boolean>
  /** The confirmation, to render beside the sign-out control. */
  confirmation: ReactNode
}

export const unsentRecordingsTitle = 'Sign out and delete unsent recordings?'

export function unsentRecordingsDescription(count: number): string {
  const what = count === 1 ? '1 recording has' : `${count} recordings have`
  return `${what} not been uploaded yet. Signing out deletes them from this device.`
}

/** Sign-out for the sign-out buttons: it never deletes unsent recordings without asking. */
export function useSignOut(onSignedOut?: () => void): SignOut {
  const logout = useAuthStore((state) => state.logout)
  const [pending, setPending] = useState<{ count: number; resolve: (confirmed: boolean) => void } | null>(null)
  const [busy, setBusy] = useState(false)

  const signOut = useCallback(async () => {
    const count = countUnsentRecordings()
    if (count > 0) {
      const confirmed = await new Promise<boolean>((resolve) => setPending({ count, resolve }))
      if (!confirmed) return false
    }
    setBusy(true)
    try {
      await logout()
    } finally {
      setBusy(false)
      setPending(null)
    }
    onSignedOut?.()
    return true
  }, [logout, onSignedOut])

  const confirmation = (
    <ConfirmDialog
      open={pending !== null}
      onOpenChange={(open) => {
        if (open || !pending) return
        pending.resolve(false)
        setPending(null)
      }}
      title={unsentRecordingsTitle}
      description={pending ? unsentRecordingsDescription(pending.count) : undefined}
      confirmLabel="Sign out"
      confirmVariant="destructive"
      loading={busy}
      onConfirm={() => pending?.resolve(true)}
    />
  )
  return { signOut, confirmation }
}
