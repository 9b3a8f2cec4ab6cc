import { useCallback, useEffect, useRef, useState } from 'react'
import { createLogger } from '../../core/logger'
import { isSlideFile } from '../../uploads'

const log = createLogger('Slides')

export type SlidesStatus = 'idle' | 'converting' | 'ready' | 'error'

export interface SlidesState {
  status: SlidesStatus
  /** An object URL of the PDF to show. */
  pdfUrl: string | null
  /** The name of the last file handed in. */
  fileName: string
  /** The file whose conversion succeeded last: it goes with the save. */
  file: File | null
  convertFile: (file: File) => void
}

/**
 * The slides panel's document: a chosen file converted to a PDF to show. Only the file chosen
 * last counts: a conversion that finishes after a newer choice is dropped, so it can neither
 * show nor attach an older file.
 */
export function useSlides(convert?: (file: File) => Promise<string>): SlidesState {
  const [status, setStatus] = useState<SlidesStatus>('idle')
  const [pdfUrl, setPdfUrl] = useState<string | null>(null)
  const [fileName, setFileName] = useState('')
  const [file, setFile] = useState<File | null>(null)
  const urlRef = useRef<string | null>(null)
  const latestChoice = useRef(0)

  useEffect(
    () => () => {
      if (urlRef.current) URL.revokeObjectURL(urlRef.current)
      urlRef.current = null
    },
    [],
  )

  const convertFile = useCallback(
    (chosen: File) => {
      if (!convert) return
      const choice = ++latestChoice.current
      setFileName(chosen.name)
      if (!isSlideFile(chosen.name)) {
        setFile(null)
        setStatus('error')
        return
      }
      setStatus('converting')
      convert(chosen).then(
        (url) => {
          if (choice !== latestChoice.current) {
            URL.revokeObjectURL(url)
            return
          }
          if (urlRef.current) URL.revokeObjectURL(urlRef.current)
          urlRef.current = url
          setPdfUrl(url)
          setFile(chosen)
          setStatus('ready')
        },
        (error: unknown) => {
          log.warn(`Failed to convert "${chosen.name}" to PDF`, error)
          if (choice !== latestChoice.current) return
          setFile(null)
          setStatus('error')
        },
      )
    },
    [convert],
  )

  return { status, pdfUrl, fileName, file, convertFile }
}
