import { useCallback, useState, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { ConfirmDialog } from '../../ui'
import { countUnsentRecordings } from '../../core/auth/wipe/unsentRecordings'
import { useAuthStore } from '../../core/auth/store/AuthStore'

export interface SignOut {
  /** Signs out at once, or first asks when unsent recordings would be deleted; true once signed out. */
  signOut: () => Promise<boolean>
  /** The confirmation, to render beside the sign-out control. */
  confirmation: ReactNode
}

/** Sign-out for the sign-out buttons: it never deletes unsent recordings without asking. */
export function useSignOut(onSignedOut?: () => void): SignOut {
  const { t } = useTranslation()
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
      title={t('auth.signOutUnsentTitle', { count: pending?.count ?? 1 })}
      description={pending ? t('auth.signOutUnsentBody', { count: pending.count }) : undefined}
      confirmLabel={t('nav.signOut')}
      confirmVariant="destructive"
      loading={busy}
      onConfirm={() => pending?.resolve(true)}
    />
  )
  return { signOut, confirmation }
}
