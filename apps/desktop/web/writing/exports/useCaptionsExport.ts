import { useCallback, type RefObject } from 'react'
import { createLogger } from '../../core/logger'
import { exportNotesDocx } from './exportNotesDocx'
import { exportPdf } from './exportPdf'

const log = createLogger('exportPdf')

/** Anything that gives its document as HTML (the caption pages' rich-text editor). */
export interface HtmlSource {
  getHTML(): string
}

/** The caption pages' PDF and DOCX downloads of the editor's document. */
export function useCaptionsExport(editorRef: RefObject<HtmlSource | null>, name: string) {
  const handleDownloadPdf = useCallback((): Promise<void> => {
    const html = editorRef.current?.getHTML() ?? ''
    if (html === '') return Promise.resolve()
    return exportPdf(html, `captions-${name}`).catch((error: unknown) => {
      log.error('Failed to export captions as PDF', error)
      throw error
    })
  }, [editorRef, name])

  const handleDownloadDocx = useCallback(async (): Promise<void> => {
    const html = editorRef.current?.getHTML() ?? ''
    if (html === '') return
    await exportNotesDocx(html, `captions-${name}.docx`)
  }, [editorRef, name])

  return { handleDownloadPdf, handleDownloadDocx }
}
