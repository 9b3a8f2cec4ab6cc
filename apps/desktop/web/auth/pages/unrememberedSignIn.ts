import type { TFunction } from 'i18next'
import { toast } from 'sonner'
import { isSessionRemembered } from '../../core/auth/tokens'

/** A sign-in meant to be remembered that the system's secret store refused lasts for this run only: say so. */
export function warnIfSignInNotRemembered(remember: boolean, t: TFunction): void {
  if (remember && !isSessionRemembered()) toast.warning(t('toast.signInNotRemembered'))
}
