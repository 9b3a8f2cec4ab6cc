import { redirect } from '@tanstack/react-router'
import { useAuthStore, waitForAuthInitialisation } from '../../core/auth/store/AuthStore'
import { isInstructor } from '../../core/auth/roles'

/** Sign-in pages: a signed-in user goes on to the dashboard. */
export function guestGuard(): void {
  const { isInitialising, isAuthenticated } = useAuthStore.getState()
  if (!isInitialising && isAuthenticated) throw redirect({ to: '/dashboard' })
}

/** Pages of the application: a signed-out user goes to the welcome page. */
export function authenticatedGuard(): void {
  const { isInitialising, isAuthenticated } = useAuthStore.getState()
  if (!isInitialising && !isAuthenticated) throw redirect({ to: '/' })
}

/** The podium is for instructors only. */
export async function instructorGuard(): Promise<void> {
  await waitForAuthInitialisation()
  const { user } = useAuthStore.getState()
  if (!user) throw redirect({ to: '/' })
  if (!isInstructor(user)) throw redirect({ to: '/dashboard' })
}
