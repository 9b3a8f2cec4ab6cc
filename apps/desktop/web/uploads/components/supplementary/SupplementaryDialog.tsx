import { Download, FileUp, LoaderCircle, Trash } from 'lucide-react'
import { useRef, useState, type DragEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../../../core/logger'
import type { UploadSummary } from '../../../core/records'
import { i18nInstance } from '../../../i18n'
import {
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  cn,
} from '../../../ui'
import type { UploadProgress } from '../../api/uploadRecords'
import { fileTypeBadge, formatFileSize } from '../../files/fileSize'
import { convertHeicToJpeg, isHeicFile } from '../../heic/heicConversion'
import { isBlockedSupplementaryType, maxSupplementaryFiles, supplementaryFilesOf } from './supplementaryRules'
import { useSupplementaryFileActions } from './useSupplementaryFileActions'

const log = createLogger('SupplementaryDialog')

export interface SupplementaryDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  sessionId: string | null
  sessionTitle: string
  /** Every upload of the session, its recording included. */
  existingUploads: UploadSummary[]
  onUpload: (sessionId: string, file: File, onProgress: UploadProgress) => Promise<unknown>
  onDelete: (sessionId: string, uploadId: string) => Promise<unknown>
  onDownload: (uploadId: string) => Promise<string>
}

/** A HEIC photo as a JPEG; when it cannot be converted, the photo as chosen. */
async function asUploadable(file: File): Promise<File> {
  if (!isHeicFile(file)) return file
  const converting = toast.loading(i18nInstance.t('toast.convertingPhoto'))
  try {
    return await convertHeicToJpeg(file)
  } catch {
    return file
  } finally {
    toast.dismiss(converting)
  }
}

export function SupplementaryDialog({
  open,
  onOpenChange,
  sessionId,
  sessionTitle,
  existingUploads,
  onUpload,
  onDelete,
  onDownload,
}: SupplementaryDialogProps) {
  const { t } = useTranslation()
  const [dragOver, setDragOver] = useState(false)
  const [uploading, setUploading] = useState(false)
  const [progress, setProgress] = useState({ current: 0, total: 0 })
  const fileActions = useSupplementaryFileActions(log, {
    onDelete: (uploadId) => (sessionId ? onDelete(sessionId, uploadId) : Promise.resolve()),
    onDownload,
  })
  const { deleting } = fileActions
  const picker = useRef<HTMLInputElement>(null)

  const files = supplementaryFilesOf(existingUploads)
  const remaining = Math.max(0, maxSupplementaryFiles - files.length)
  const atLimit = remaining === 0

  const handleFiles = async (chosen: File[]) => {
    if (!sessionId) throw new Error('SupplementaryDialog: handleFiles called with no sessionId')
    if (chosen.length === 0) return
    const listedAtStart = files.length
    let uploaded = 0
    for (const candidate of chosen) {
      if (listedAtStart + uploaded >= maxSupplementaryFiles) {
        toast.error(t('supplementary.limitReached'))
        return
      }
      if (isBlockedSupplementaryType(candidate.type)) {
        toast.error(t('supplementary.blockedType'))
        continue
      }
      const file = await asUploadable(candidate)
      setUploading(true)
      setProgress({ current: 0, total: 0 })
      try {
        await onUpload(sessionId, file, (current, total) => setProgress({ current, total }))
        uploaded += 1
        toast.success(t('supplementary.uploaded', { name: file.name }))
      } catch (error) {
        log.warn('Failed to upload supplementary file', error)
        toast.error(t('supplementary.uploadFailed', { name: file.name }))
      } finally {
        setUploading(false)
      }
    }
  }

  const handleDelete = async (uploadId: string) => {
    if (!sessionId) throw new Error('SupplementaryDialog: handleDelete called with no sessionId')
    await fileActions.deleteFile(uploadId)
  }

  const dropHandlers = {
    onDragOver: (event: DragEvent) => {
      event.preventDefault()
      if (!atLimit) setDragOver(true)
    },
    onDragLeave: () => setDragOver(false),
    onDrop: (event: DragEvent) => {
      event.preventDefault()
      setDragOver(false)
      const dropped = [...event.dataTransfer.files]
      if (!atLimit && dropped.length > 0) void handleFiles(dropped)
    },
  }

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent showCloseButton className="flex flex-col gap-5 p-6 sm:max-w-lg">
        <DialogHeader>
          <DialogTitle>{t('supplementary.title')}</DialogTitle>
          <DialogDescription className="truncate">{sessionTitle}</DialogDescription>
        </DialogHeader>

        <div
          {...dropHandlers}
          data-testid="supplementary-drop-zone"
          className={cn(
            'flex flex-col items-center gap-2 rounded-xl border-2 border-dashed p-6 text-center transition-colors',
            atLimit && 'cursor-not-allowed opacity-50',
            dragOver && 'border-primary bg-primary/10',
          )}
        >
          {uploading ? (
            <div role="status" aria-live="polite" className="flex flex-col items-center gap-2 text-sm">
              <LoaderCircle className="h-6 w-6 animate-spin text-primary" aria-hidden="true" />
              {progress.total > 0 ? t('supplementary.uploadingPart', progress) : t('supplementary.uploading')}
            </div>
          ) : (
            <>
              <FileUp className="h-6 w-6 text-primary" aria-hidden="true" />
              <p className="text-sm font-medium">
                {atLimit ? t('supplementary.limitReached') : t('supplementary.dropZone')}
              </p>
              <p className="text-xs text-muted-foreground">{t('supplementary.remaining', { count: remaining })}</p>
              {!atLimit && (
                <Button size="sm" variant="outline" onClick={() => picker.current?.click()}>
                  {t('supplementary.chooseFile')}
                </Button>
              )}
            </>
          )}
          <input
            ref={picker}
            type="file"
            className="hidden"
            aria-label={t('supplementary.selectFile')}
            onChange={(event) => {
              const file = event.target.files?.[0]
              event.target.value = ''
              if (file) void handleFiles([file])
            }}
          />
        </div>

        {files.length > 0 && (
          <TooltipProvider delayDuration={300}>
            <div className="flex flex-col gap-2">
              <p className="text-sm font-medium">
                {t('supplementary.files')} ({files.length}/{maxSupplementaryFiles})
              </p>
              <ul className="flex max-h-48 flex-col gap-2 overflow-y-auto">
                {files.map((upload) => (
                  <li key={upload.id} className="flex items-center gap-3 rounded-lg border p-2">
                    <span className="rounded bg-muted px-1.5 py-0.5 text-[10px] font-bold">
                      {fileTypeBadge(upload.mimeType)}
                    </span>
                    <span className="min-w-0 flex-1 truncate text-sm">{upload.filename}</span>
                    <span className="text-xs text-muted-foreground">{formatFileSize(upload.sizeBytes)}</span>
                    <Tooltip>
                      <TooltipTrigger asChild>
                        <Button
                          size="icon-sm"
                          variant="ghost"
                          aria-label={t('supplementary.download')}
                          onClick={() => void fileActions.downloadFile(upload.id, upload.filename)}
                        >
                          <Download aria-hidden="true" />
                        </Button>
                      </TooltipTrigger>
                      <TooltipContent>{t('supplementary.download')}</TooltipContent>
                    </Tooltip>
                    <Tooltip>
                      <TooltipTrigger asChild>
                        <Button
                          size="icon-sm"
                          variant="ghost"
                          aria-label={t('supplementary.delete')}
                          disabled={deleting.has(upload.id)}
                          onClick={() => void handleDelete(upload.id)}
                        >
                          {deleting.has(upload.id) ? (
                            <LoaderCircle className="animate-spin" aria-hidden="true" />
                          ) : (
                            <Trash aria-hidden="true" />
                          )}
                        </Button>
                      </TooltipTrigger>
                      <TooltipContent>{t('supplementary.delete')}</TooltipContent>
                    </Tooltip>
                  </li>
                ))}
              </ul>
            </div>
          </TooltipProvider>
        )}
      </DialogContent>
    </Dialog>
  )
}
