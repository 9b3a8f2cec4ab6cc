import { AlertCircleIcon, LoaderCircleIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import {
  Button,
  ConfirmDialog,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  Popover,
  PopoverContent,
  PopoverTrigger,
} from '../../ui'
import { CaptionDownloadOptions } from '../chat/CaptionDownloadOptions'

interface Downloads {
  onDownloadPdf: () => void
  onDownloadDocx: () => void
}

function DownloadTranscriptButton({ onDownloadPdf, onDownloadDocx }: Downloads) {
  const { t } = useTranslation()
  return (
    <Popover>
      <PopoverTrigger asChild>
        <Button variant="outline" size="lg" className="w-full">
          {t('captioner.downloadTranscript')}
        </Button>
      </PopoverTrigger>
      <PopoverContent side="top" align="center" className="w-44 p-1">
        <CaptionDownloadOptions onPdf={onDownloadPdf} onDocx={onDownloadDocx} />
      </PopoverContent>
    </Popover>
  )
}

export interface EndSessionDialogProps extends Downloads {
  open: boolean
  onOpenChange: (open: boolean) => void
  isSessionActive: boolean
  onSubmit: () => void
}

/** Submit the recording, download the transcript, or go on captioning. */
export function EndSessionDialog({
  open,
  onOpenChange,
  isSessionActive,
  onSubmit,
  ...downloads
}: EndSessionDialogProps) {
  const { t } = useTranslation()
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent showCloseButton className="sm:max-w-md">
        <DialogHeader>
          <DialogTitle>{t('captioner.endSessionTitle')}</DialogTitle>
          <DialogDescription>
            {isSessionActive ? t('captioner.endSessionBodyActive') : t('captioner.endSessionBodyDone')}
          </DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-2">
          {isSessionActive && (
            <Button size="lg" className="w-full" onClick={onSubmit}>
              {t('captioner.submitRecording')}
            </Button>
          )}
          <DownloadTranscriptButton {...downloads} />
          {isSessionActive && (
            <Button variant="ghost" className="w-full" onClick={() => onOpenChange(false)}>
              {t('captioner.continueCaptioning')}
            </Button>
          )}
        </div>
      </DialogContent>
    </Dialog>
  )
}

export interface CaptionerUploadOverlayProps extends Partial<Downloads> {
  error: boolean
  uploadProgress: { current: number; total: number }
  onRetry?: () => void
}

function progressLabelKey({ current, total }: { current: number; total: number }) {
  if (total === 0) return 'captioner.uploadingStarting' as const
  if (current === total) return 'captioner.uploadingFinalising' as const
  return 'captioner.uploadingPart' as const
}

/** Over everything while the session uploads; after a failure, retry or download. It cannot be dismissed. */
export function CaptionerUploadOverlay({
  error,
  uploadProgress,
  onRetry,
  onDownloadPdf,
  onDownloadDocx,
}: CaptionerUploadOverlayProps) {
  const { t } = useTranslation()
  const title = error ? t('captioner.uploadFailedTitle') : t('captioner.uploadingTitle')
  const { current, total } = uploadProgress
  const percent = total > 0 ? Math.round((current / total) * 100) : 0
  return (
    <div
      role="status"
      aria-live="polite"
      aria-label={title}
      data-upload-overlay={error ? 'failed' : 'uploading'}
      className="fixed inset-0 z-[100] flex items-center justify-center bg-background/95 backdrop-blur-sm"
    >
      <div className="flex w-full max-w-xs flex-col items-center gap-4 text-center">
        <span
          className={
            error
              ? 'flex size-14 items-center justify-center rounded-full bg-destructive/10 text-destructive'
              : 'flex size-14 items-center justify-center rounded-full bg-primary/10 text-primary'
          }
        >
          {error ? (
            <AlertCircleIcon aria-hidden="true" className="size-7" />
          ) : (
            <LoaderCircleIcon aria-hidden="true" className="size-7 animate-spin" />
          )}
        </span>
        <h2 className="text-lg font-semibold">{title}</h2>
        <p className="text-sm text-muted-foreground">
          {error ? t('captioner.uploadFailedBody') : t('captioner.uploadingBody')}
        </p>
        {!error && (
          <div className="w-full">
            <div className="h-2 w-full overflow-hidden rounded-full bg-muted">
              <div className="h-full bg-primary transition-[width] duration-300" style={{ width: `${percent}%` }} />
            </div>
            <p className="mt-2 text-xs text-muted-foreground" data-upload-progress="">
              {/* The part on its way: the first shows as part 1. */}
              {t(progressLabelKey(uploadProgress), { current: current + 1, total })}
            </p>
          </div>
        )}
        {error && onRetry && (
          <Button size="lg" className="w-full" onClick={onRetry}>
            {t('captioner.retryUpload')}
          </Button>
        )}
        {error && onDownloadPdf && onDownloadDocx && (
          <DownloadTranscriptButton onDownloadPdf={onDownloadPdf} onDownloadDocx={onDownloadDocx} />
        )}
      </div>
    </div>
  )
}

export interface LeaveSessionDialogProps {
  open: boolean
  onProceed: () => void
  onCancel: () => void
}

/** Asked when an in-app navigation would leave a session that is still captioning. */
export function LeaveSessionDialog({ open, onProceed, onCancel }: LeaveSessionDialogProps) {
  const { t } = useTranslation()
  return (
    <ConfirmDialog
      open={open}
      onOpenChange={(next) => {
        if (!next) onCancel()
      }}
      title={t('captioner.leaveSessionTitle')}
      description={t('captioner.leaveSessionBody')}
      confirmLabel={t('captioner.leaveAnyway')}
      confirmVariant="destructive"
      cancelLabel={t('captioner.stay')}
      onConfirm={onProceed}
    />
  )
}
