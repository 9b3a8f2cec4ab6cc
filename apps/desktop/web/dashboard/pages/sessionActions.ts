import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { archiveSession, updateSession, useSessionStore } from '../../sessions'

/**
 * What a sessions list does with one session: archive (reported here, never rejecting),
 * rename (failures go back to the dialog) and copying its id.
 */
export function useSessionActions(loggerModule: string) {
  const { t } = useTranslation()
  const log = createLogger(loggerModule)
  const refresh = () => useSessionStore.getState().refresh()
  return {
    onArchiveSession: async (sessionId: string): Promise<boolean> => {
      try {
        await archiveSession(sessionId)
      } catch (error) {
        log.warn('Failed to archive session', error)
        toast.error(t('toast.sessionArchiveFailed'))
        return false
      }
      await refresh()
      toast.success(t('toast.sessionArchived'))
      return true
    },
    onRenameSession: async (sessionId: string, title: string) => {
      await updateSession({ remoteSessionId: sessionId, title })
      await refresh()
    },
    onCopySessionId: (sessionId: string) => {
      void navigator.clipboard?.writeText(sessionId).catch(() => {})
      toast.success(t('toast.sessionIdCopied'))
    },
  }
}
