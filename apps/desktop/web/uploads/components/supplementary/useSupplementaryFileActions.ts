import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { saveFromUrl, saveErrorKey } from '../../../core/host'
import type { Logger } from '../../../core/logger'

export interface SupplementaryFileActions {
  /** Ids whose deletion runs; several may run at once. */
  deleting: ReadonlySet<string>
  deleteFile: (uploadId: string) => Promise<void>
  downloadFile: (uploadId: string, fileName: string) => Promise<void>
}

/** Deleting and saving a supplementary file, each failure logged and told in a toast. */
export function useSupplementaryFileActions(
  log: Logger,
  actions: { onDelete: (uploadId: string) => Promise<unknown>; onDownload: (uploadId: string) => Promise<string> },
): SupplementaryFileActions {
  const { t } = useTranslation()
  const [deleting, setDeleting] = useState<ReadonlySet<string>>(new Set())

  const deleteFile = async (uploadId: string) => {
    setDeleting((current) => new Set(current).add(uploadId))
    try {
      await actions.onDelete(uploadId)
      toast.success(t('supplementary.deleted'))
    } catch (error) {
      log.warn('Failed to delete supplementary file', error)
      toast.error(t('supplementary.deleteFailed'))
    } finally {
      setDeleting((current) => {
        const next = new Set(current)
        next.delete(uploadId)
        return next
      })
    }
  }

  const downloadFile = async (uploadId: string, fileName: string) => {
    try {
      await saveFromUrl(await actions.onDownload(uploadId), fileName)
    } catch (error) {
      log.warn('Failed to download supplementary file', error)
      toast.error(t(saveErrorKey(error, 'supplementary.downloadFailed')))
    }
  }

  return { deleting, deleteFile, downloadFile }
}
