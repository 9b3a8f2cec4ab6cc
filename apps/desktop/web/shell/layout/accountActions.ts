import { changePassword, updateLocation, useAuthStore } from '../../core/auth'
import { locationUpdateError, passwordChangeError } from './accountChanges'

/** The settings dialog's password change; its failures come back as texts the dialog can show. */
export async function changePasswordForSettings(current: string, next: string): Promise<void> {
  try {
    await changePassword(current, next)
  } catch (error) {
    throw passwordChangeError(error)
  }
}

/** The settings dialog's change of country; the signed-in user follows it. */
export async function updateLocationForSettings(location: string): Promise<void> {
  try {
    await updateLocation(location)
  } catch (error) {
    throw locationUpdateError(error)
  }
  const { user } = useAuthStore.getState()
  if (user) useAuthStore.setState({ user: { ...user, location } })
}
