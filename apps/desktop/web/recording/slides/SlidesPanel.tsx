import { PresentationIcon } from 'lucide-react'
import { useImperativeHandle, useRef, useState, type Ref } from 'react'
import { useTranslation } from 'react-i18next'
import { Spinner, Button, LazyPdfViewer } from '../../ui'
import { slideFileAccept } from '../../uploads'
import { SlideNameDialog } from './SlideNameDialog'
import type { SlidesStatus } from './useSlides'

export interface SlidesPanelHandle {
  openPicker: () => void
}

export interface SlidesPanelProps {
  status: SlidesStatus
  pdfUrl: string | null
  fileName: string
  onPickFile: (file: File) => void
  ref?: Ref<SlidesPanelHandle>
}

/** The slides being followed while recording, with the picker and naming dialog that choose them. */
export function SlidesPanel({ status, pdfUrl, fileName, onPickFile, ref }: SlidesPanelProps) {
  const { t } = useTranslation()
  const inputRef = useRef<HTMLInputElement>(null)
  const [chosen, setChosen] = useState<File | null>(null)
  const openPicker = () => inputRef.current?.click()
  useImperativeHandle(ref, () => ({ openPicker }), [])

  const chooseButton = (
    <Button variant="outline" onClick={openPicker}>
      {t('recording.chooseSlides')}
    </Button>
  )

  const body = () => {
    if (status === 'ready' && pdfUrl) {
      return <LazyPdfViewer pdfUrl={pdfUrl} />
    }
    if (status === 'converting') {
      return (
        <div
          role="status"
          aria-live="polite"
          className="flex h-full flex-col items-center justify-center gap-3 p-6 text-center text-sm"
        >
          <Spinner className="size-8" />
          <p>{t('recording.convertingSlides')}</p>
          <p className="text-muted-foreground">{fileName}</p>
        </div>
      )
    }
    if (status === 'error') {
      return (
        <div className="flex h-full flex-col items-center justify-center gap-4 p-6 text-center text-sm">
          <p role="alert">{t('recording.slidesError')}</p>
          {chooseButton}
        </div>
      )
    }
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 p-6 text-center text-sm">
        <PresentationIcon aria-hidden="true" className="size-8 text-muted-foreground" />
        <p className="font-medium">{t('recording.slidesEmptyTitle')}</p>
        <p className="text-muted-foreground">{t('recording.slidesEmptyDescription')}</p>
        {chooseButton}
      </div>
    )
  }

  return (
    <div className="h-full min-h-0" data-panel="slides-body">
      <input
        ref={inputRef}
        type="file"
        accept={slideFileAccept}
        tabIndex={-1}
        hidden
        data-testid="slides-file-input"
        onChange={(event) => {
          const file = event.target.files?.[0] ?? null
          // Cleared, so that choosing the same file again still counts as a choice.
          event.target.value = ''
          if (file) setChosen(file)
        }}
      />
      {body()}
      <SlideNameDialog
        file={chosen}
        onCancel={() => setChosen(null)}
        onAdd={(file) => {
          setChosen(null)
          onPickFile(file)
        }}
      />
    </div>
  )
}
