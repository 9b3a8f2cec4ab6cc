import { Outlet, useNavigate } from '@tanstack/react-router'
import { useCallback } from 'react'
import { useTranslation } from 'react-i18next'
import { Button } from '../../ui'
import { useAuthStore } from '../auth/store/AuthStore'
import { useSignOut } from '../auth/store/useSignOut'

// Stands in for the application frame until the shell is built: the page and a sign-out.
export function AuthenticatedLayoutPlaceholder() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const user = useAuthStore((state) => state.user)
  const toWelcome = useCallback(() => void navigate({ to: '/' }), [navigate])
  const { signOut, confirmation } = useSignOut(toWelcome)
  return (
    <div data-placeholder-layout="authenticated" className="min-h-screen bg-background text-foreground">
      <header className="flex items-center justify-between border-b border-border px-6 py-3">
        <span className="text-sm text-muted-foreground" data-testid="signed-in-user">
          {user?.email}
        </span>
        <Button type="button" variant="outline" onClick={() => void signOut()}>
          {t('nav.signOut')}
        </Button>
      </header>
      <main id="main-content" tabIndex={-1}>
        <Outlet />
      </main>
      {confirmation}
    </div>
  )
}
