import { toast } from 'sonner'
import { buildSessionDeepLink } from '../../../deepLinks'
import { i18nInstance } from '../../../i18n'

/** Copies the session's talvane:// link; a refused clipboard changes nothing and says nothing. */
export async function copyDesktopLink(localId: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(buildSessionDeepLink(localId))
  } catch {
    return
  }
  toast.success(i18nInstance.t('dashboard.desktopLinkCopied'))
}
