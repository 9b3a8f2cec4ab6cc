import { useNavigate } from '@tanstack/react-router'
import { useCallback } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { useSignOut } from '../../auth'
import { useAuthStore } from '../../core/auth'
import { ProfileView } from '../../account'

export function ProfilePage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const user = useAuthStore((state) => state.user)
  const signedOut = useCallback(() => {
    toast.success(t('toast.signedOut'))
    void navigate({ to: '/' })
  }, [navigate, t])
  // The sign-out asks first while recordings are still unsent, as everywhere else.
  const { signOut, confirmation } = useSignOut(signedOut)
  if (!user) return null
  return (
    <>
      <ProfileView
        user={user}
        onNavigateHome={() => void navigate({ to: '/dashboard' })}
        onLogout={() => void signOut()}
      />
      {confirmation}
    </>
  )
}
