import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../core/logger'
import { useFolderStore, type ReportOptions } from '../../folders'
import {
  archiveSession,
  copySessionId,
  invalidatePrefetchedSession,
  updateSession,
  useSessionStore,
} from '../../sessions'
import { deleteUpload, uploadSupplementary, type UploadProgress } from '../../uploads'

/**
 * What a list of the user's sessions does with them, on the dashboard and on /sessions:
 * archive (reported here unless a bulk archive sums up its failures itself, never rejecting), rename (failures go back to the dialog),
 * copying an id (said copied only once the clipboard took it), moving into a folder and
 * the supplementary files, each followed by the refresh the lists need.
 */
export function useSessionActions(loggerModule: string) {
  const { t } = useTranslation()
  const log = createLogger(loggerModule)
  const refresh = () => useSessionStore.getState().refresh()
  return {
    onArchiveSession: async (sessionId: string, { reportFailure = true }: ReportOptions = {}): Promise<boolean> => {
      try {
        await archiveSession(sessionId)
      } catch (error) {
        log.warn('Failed to archive session', error)
        if (reportFailure) toast.error(t('toast.sessionArchiveFailed'))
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
    onCopySessionId: (sessionId: string) => void copySessionId(sessionId),
    /** Resolves with the ids moved; the folder counts follow whatever moved, a partial failure too. */
    onMoveSessionsToFolder: async (sessionIds: readonly string[], folderId: string): Promise<string[]> => {
      try {
        return await useSessionStore.getState().moveToFolder(sessionIds, folderId)
      } finally {
        await useFolderStore.getState().refreshCounts()
      }
    },
    onUploadSupplementary: async (sessionId: string, file: File, onProgress: UploadProgress) => {
      const uploadId = await uploadSupplementary({ sessionId, file, onProgress })
      // The session page's cached detail would lack the new file.
      invalidatePrefetchedSession(sessionId)
      await refresh()
      return uploadId
    },
    onDeleteSupplementary: async (sessionId: string, uploadId: string) => {
      await deleteUpload(uploadId)
      invalidatePrefetchedSession(sessionId)
      await refresh()
    },
  }
}
