import { FileUp, Upload } from 'lucide-react'
import { useEffect, useRef, useState, type DragEvent, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../../core/logger'
import { BackButton, Button, ConfirmDialog, FormDialog, Input, Label, cn } from '../../../ui'
import type { UploadProgress } from '../../api/uploadRecords'
import { isMediaMime } from '../../api/uploadTypes'
import { formatFileSize } from '../../files/fileSize'
import { MediaUnreadableError, probeMediaDuration, type DurationProbe } from './mediaDuration'
import {
  baseNameOf,
  dottedExtension,
  fileKindLabel,
  formatClockDuration,
  isAcceptedUpload,
  maxUploadNameLength,
  maxUploadSeconds,
  storedFileName,
  transcribingStatus,
  uploadAccept,
  uploadFormatsText,
  withKnownType,
} from './uploadRules'

const log = createLogger('UploadView')

export interface UploadViewProps {
  /** The new upload's id, or null when the page has reported the failure itself. */
  onUpload: (
    file: File,
    title: string,
    filename: string,
    durationMs: number | null,
    onProgress: UploadProgress,
  ) => Promise<string | null>
  /** `onEnded` comes once the status line says how the transcription ended. */
  onPollTranscription: (uploadId: string, onStatus: (status: string) => void, onEnded: () => void) => void
  onComplete: () => void
  onNavigateHome: () => void
}

export function UploadView({ onUpload, onPollTranscription, onComplete, onNavigateHome }: UploadViewProps) {
  const { t } = useTranslation()
  const [file, setFile] = useState<File | null>(null)
  const [sessionTitle, setSessionTitle] = useState('')
  const [fileName, setFileName] = useState('')
  const [dragOver, setDragOver] = useState(false)
  const [dialogOpen, setDialogOpen] = useState(false)
  const [uploading, setUploading] = useState(false)
  const [progress, setProgress] = useState({ current: 0, total: 0 })
  const [error, setError] = useState<string | null>(null)
  const [durationSeconds, setDurationSeconds] = useState<number | null>(null)
  const [transcribing, setTranscribing] = useState(false)
  const [transcriptionStatus, setTranscriptionStatus] = useState('')
  const [transcriptionEnded, setTranscriptionEnded] = useState(false)
  const picker = useRef<HTMLInputElement>(null)
  const probe = useRef<DurationProbe | null>(null)

  useEffect(() => {
    setDurationSeconds(null)
    if (!file) return
    const current = probeMediaDuration(file)
    probe.current = current
    current.seconds.then(
      (seconds) => {
        if (probe.current !== current || seconds === null) return
        setDurationSeconds(seconds)
        if (seconds > maxUploadSeconds) toast.error(t('toast.fileTooLong'))
      },
      () => {},
    )
    return () => current.cancel()
  }, [file, t])

  const choose = (chosen: File | undefined) => {
    if (!chosen) return
    if (!isAcceptedUpload(chosen.name)) {
      setError(t('upload.unsupportedType', { ext: dottedExtension(chosen.name), formats: uploadFormatsText }))
      return
    }
    setFile(withKnownType(chosen))
    setSessionTitle('')
    setFileName(baseNameOf(chosen.name))
    setError(null)
    setDialogOpen(true)
  }

  const closeNaming = (open: boolean) => {
    if (open || uploading) return
    setDialogOpen(false)
    setFile(null)
    setSessionTitle('')
    setFileName('')
    setError(null)
  }

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault()
    const title = sessionTitle.trim()
    if (!file || title === '' || uploading) return
    setUploading(true)
    setError(null)
    setProgress({ current: 0, total: 0 })
    // The limit holds before any byte is sent: wait for the length when it is still being read.
    let seconds: number | null
    try {
      seconds = await (probe.current?.seconds ?? Promise.resolve(null))
    } catch (failure) {
      if (!(failure instanceof MediaUnreadableError)) throw failure
      setError(t('upload.fileUnreadable'))
      toast.error(t('upload.fileUnreadable'))
      setUploading(false)
      return
    }
    if (seconds !== null && seconds > maxUploadSeconds) {
      toast.error(t('toast.fileTooLongUpload'))
      setUploading(false)
      return
    }
    try {
      const uploadId = await onUpload(
        file,
        title,
        storedFileName(fileName, file),
        seconds === null ? null : Math.round(seconds * 1000),
        (current, total) => setProgress({ current, total }),
      )
      setUploading(false)
      if (uploadId !== null && isMediaMime(file.type)) {
        setTranscriptionStatus(transcribingStatus(0))
        setTranscriptionEnded(false)
        setTranscribing(true)
        onPollTranscription(uploadId, setTranscriptionStatus, () => setTranscriptionEnded(true))
      } else {
        onComplete()
      }
    } catch (failure) {
      log.warn('File upload failed', failure)
      setError(t('upload.uploadError'))
      setUploading(false)
    }
  }

  const dragHandlers = {
    onDragOver: (event: DragEvent) => {
      event.preventDefault()
      setDragOver(true)
    },
    onDragLeave: (event: DragEvent) => {
      if (event.currentTarget.contains(event.relatedTarget as Node | null)) return
      setDragOver(false)
    },
    onDrop: (event: DragEvent) => {
      event.preventDefault()
      setDragOver(false)
      choose(event.dataTransfer.files[0])
    },
  }

  const extension = file ? dottedExtension(file.name) : ''
  const facts = file
    ? [
        fileKindLabel(file.type),
        extension,
        formatFileSize(file.size),
        ...(durationSeconds === null ? [] : [formatClockDuration(durationSeconds)]),
      ]
    : []
  const percent = progress.total > 0 ? Math.round((progress.current / progress.total) * 100) : 0
  const errorLine = error && (
    <p role="alert" className="text-sm text-destructive">
      {error}
    </p>
  )

  return (
    <div
      {...dragHandlers}
      className={cn('relative flex min-h-full flex-col p-4 transition-colors sm:p-8', dragOver && 'bg-primary/10')}
    >
      <div>
        <BackButton label={t('common.back')} onClick={onNavigateHome} />
      </div>
      <div className="flex flex-1 items-start justify-center pt-8 xs:items-center xs:pt-0">
        <div
          data-tour="upload-drop-zone"
          className="flex max-w-lg flex-col items-center gap-3 rounded-2xl border-2 border-dashed p-10 text-center"
        >
          <FileUp className="h-10 w-10 text-primary" aria-hidden="true" />
          <h1 className="font-heading text-xl font-medium">{t('upload.dropZoneTitle')}</h1>
          <p className="text-sm text-muted-foreground">{t('upload.dropZoneDescription')}</p>
          <p className="text-xs text-muted-foreground">
            {t('upload.supportedFormats', { formats: uploadFormatsText })}
          </p>
          {!dialogOpen && errorLine}
          <Button onClick={() => picker.current?.click()}>{t('upload.chooseFile')}</Button>
          <input
            ref={picker}
            type="file"
            className="hidden"
            accept={uploadAccept}
            aria-label={t('upload.selectFile')}
            onChange={(event) => {
              choose(event.target.files?.[0])
              event.target.value = ''
            }}
          />
        </div>
      </div>

      <FormDialog
        open={dialogOpen && !uploading && !transcribing}
        onOpenChange={closeNaming}
        icon={Upload}
        title={t('upload.sessionTitle')}
        description={t('upload.disclaimer')}
        onSubmit={(event) => void submit(event)}
        submitLabel={t('upload.upload')}
        submitDisabled={sessionTitle.trim() === ''}
      >
        <div className="flex flex-col gap-4">
          <p className="text-xs text-muted-foreground">{facts.join(' · ')}</p>
          <div className="flex flex-col gap-2">
            <Label htmlFor="upload-file-name">{t('upload.fileName')}</Label>
            <div className="flex items-center gap-2">
              <Input
                id="upload-file-name"
                value={fileName}
                maxLength={maxUploadNameLength}
                placeholder={t('upload.fileNamePlaceholder')}
                onChange={(event) => setFileName(event.target.value.slice(0, maxUploadNameLength))}
              />
              <span className="text-sm text-muted-foreground">{extension}</span>
            </div>
          </div>
          <div className="flex flex-col gap-2">
            <Label htmlFor="upload-session-title">{t('upload.sessionTitleLabel')}</Label>
            <Input
              id="upload-session-title"
              autoFocus
              value={sessionTitle}
              maxLength={maxUploadNameLength}
              placeholder={t('upload.sessionTitlePlaceholder')}
              onChange={(event) => setSessionTitle(event.target.value.slice(0, maxUploadNameLength))}
            />
            <p className="text-xs text-muted-foreground">
              {t('common.charactersUsed', { count: sessionTitle.length, max: maxUploadNameLength })}
            </p>
          </div>
          {errorLine}
        </div>
      </FormDialog>

      <ConfirmDialog
        open={uploading}
        onOpenChange={() => {}}
        title={t('upload.hangTight')}
        description={`${t('upload.uploading')} ${t('upload.keepOpen')}`}
        cancelLabel={null}
      >
        <div className="flex flex-col gap-2">
          <div className="h-2 w-full overflow-hidden rounded-full bg-muted">
            <div className="h-full bg-primary transition-[width]" style={{ width: `${percent}%` }} />
          </div>
          {progress.total > 0 && (
            <p className="text-xs text-muted-foreground" aria-live="polite">
              {progress.current === progress.total ? t('upload.finalising') : t('upload.uploadingPart', progress)}
            </p>
          )}
        </div>
      </ConfirmDialog>

      <ConfirmDialog
        open={transcribing}
        onOpenChange={() => {}}
        title={transcriptionStatus}
        description={transcriptionEnded ? undefined : `${t('upload.transcribing')} ${t('upload.transcribeClose')}`}
        cancelLabel={null}
        confirmLabel={t('upload.goToDashboard')}
        onConfirm={onComplete}
      />
    </div>
  )
}
