import { toast } from 'sonner'
import { createLogger } from '../../../core/logger'
import { i18nInstance } from '../../../i18n'

const log = createLogger('copySessionId')

/** Copies a session's id; "copied" is said only once the clipboard has taken it. */
export async function copySessionId(sessionId: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(sessionId)
  } catch (error) {
    log.warn('Failed to copy session ID', error)
    toast.error(i18nInstance.t('toast.sessionIdCopyFailed'))
    return
  }
  toast.success(i18nInstance.t('toast.sessionIdCopied'))
}
