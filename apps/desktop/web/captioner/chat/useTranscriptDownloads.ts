import { useCallback, type RefObject } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { saveErrorKey } from '../../core/host'
import { useCaptionsExport } from '../../writing'
import type { CaptionEditorHandle } from '../editor/CaptionEditor'

/** The transcript as PDF or Word, named "captions-" and the session id; a failed save says so. */
export function useTranscriptDownloads(editorRef: RefObject<CaptionEditorHandle | null>, sessionId: string) {
  const { t } = useTranslation()
  const { handleDownloadPdf, handleDownloadDocx } = useCaptionsExport(editorRef, sessionId)
  const report = useCallback(
    (download: () => Promise<void>) => () => {
      download().catch((error: unknown) => toast.error(t(saveErrorKey(error, 'session.exportFailed'))))
    },
    [t],
  )
  return { onDownloadPdf: report(handleDownloadPdf), onDownloadDocx: report(handleDownloadDocx) }
}
