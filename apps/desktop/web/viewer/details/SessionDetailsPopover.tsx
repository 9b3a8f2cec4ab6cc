import { DownloadIcon, InfoIcon, Loader2Icon, Trash2Icon, UploadIcon, XIcon } from 'lucide-react'
import { useState, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import type { SessionUpload } from '../../sessions'
import {
  cn,
  focusRingClass,
  formatDateTime,
  Popover,
  PopoverContent,
  TooltipPopoverTrigger,
  TooltipProvider,
  useDateFormat,
} from '../../ui'
import { fileTypeBadge, formatFileSize, maxSupplementaryFiles, useSupplementaryFileActions } from '../../uploads'
import { isVideoUpload, recordingUploadOf } from '../page/sessionRules'
import { formatCompactDuration } from './compactDuration'

const log = createLogger('SessionDetailsPopover')

export type DetailsUpload = Pick<
  SessionUpload,
  'id' | 'type' | 'mimeType' | 'status' | 'duration' | 'createdAt' | 'title' | 'fileSize'
>

export interface SessionDetailsPopoverProps {
  createdAt: string | null
  updatedAt: string | null
  /** Milliseconds. */
  duration: number | null
  speakerCount?: number | null
  uploads: readonly DetailsUpload[]
  onOpenSupplementaryDialog: () => void
  onDeleteSupplementary: (uploadId: string) => Promise<void>
  /** Yields the file's address. */
  onDownloadSupplementary: (uploadId: string) => Promise<string>
  hideSupplementaryActions?: boolean
}

export function DetailRow({ label, value }: { label: string; value: ReactNode }) {
  return (
    <div className="flex justify-between gap-3 py-1">
      <dt className="text-muted-foreground">{label}</dt>
      <dd className="text-right font-medium">{value}</dd>
    </div>
  )
}

const smallIconButton = cn(
  'inline-flex size-7 shrink-0 items-center justify-center rounded-md hover:bg-muted disabled:opacity-50 [&_svg]:size-3.5',
  focusRingClass,
)

/** What the session is, its dates, length and speakers, and its supplementary files. */
export function SessionDetailsPopover(props: SessionDetailsPopoverProps) {
  const { t } = useTranslation()
  const dateFormat = useDateFormat()
  const [open, setOpen] = useState(false)
  const { deleting, deleteFile, downloadFile } = useSupplementaryFileActions(log, {
    onDelete: props.onDeleteSupplementary,
    onDownload: props.onDownloadSupplementary,
  })
  const { hideSupplementaryActions = false, speakerCount = null } = props

  const media = recordingUploadOf(props)
  const sessionType = media && isVideoUpload(media) ? t('session.video') : t('session.audioRecording')
  const duration = formatCompactDuration(props.duration)
  const supplementary = props.uploads.filter((upload) => upload.type === 'qv-supplementary')

  const triggerLabel = t('session.showDetails')
  return (
    <TooltipProvider delayDuration={300}>
      <Popover open={open} onOpenChange={setOpen}>
        <TooltipPopoverTrigger tooltip={triggerLabel} tooltipHidden={open}>
          <button
            type="button"
            aria-label={triggerLabel}
            data-tour="session-details"
            data-testid="session-details-trigger"
            className={cn(
              'inline-flex size-8 items-center justify-center rounded-md hover:bg-accent',
              open && 'bg-accent',
              focusRingClass,
            )}
          >
            <InfoIcon className="size-4" aria-hidden="true" />
          </button>
        </TooltipPopoverTrigger>
        <PopoverContent
          align="start"
          className="max-h-[70vh] w-80 max-w-[calc(100vw-2rem)] gap-3 overflow-y-auto text-sm"
          data-testid="session-details"
        >
          <div className="flex items-center justify-between gap-2">
            <h2 className="text-sm font-semibold">{t('session.details')}</h2>
            <button
              type="button"
              aria-label={t('common.close')}
              className={smallIconButton}
              onClick={() => setOpen(false)}
            >
              <XIcon aria-hidden="true" />
            </button>
          </div>
          <dl className="flex flex-col divide-y divide-border">
            <DetailRow label={t('session.sessionType')} value={sessionType} />
            {props.updatedAt && (
              <DetailRow label={t('session.lastModified')} value={formatDateTime(props.updatedAt, dateFormat)} />
            )}
            {props.createdAt && (
              <DetailRow label={t('dashboard.created')} value={formatDateTime(props.createdAt, dateFormat)} />
            )}
            {duration && <DetailRow label={t('session.duration')} value={duration} />}
            {speakerCount !== null && speakerCount > 0 && (
              <DetailRow
                label={t('session.speakers')}
                value={t('session.speakersIdentified', { count: speakerCount })}
              />
            )}
          </dl>
          <section className="flex flex-col gap-2">
            <div className="flex items-center justify-between gap-2">
              <h3 className="text-xs font-semibold">{`${t('supplementary.title')} (${supplementary.length}/${maxSupplementaryFiles})`}</h3>
              {!hideSupplementaryActions && (
                <button
                  type="button"
                  onClick={() => {
                    setOpen(false)
                    props.onOpenSupplementaryDialog()
                  }}
                  className={cn(
                    'inline-flex items-center gap-1 rounded-md px-2 py-1 text-xs font-medium hover:bg-muted',
                    focusRingClass,
                  )}
                >
                  <UploadIcon className="size-3.5" aria-hidden="true" />
                  {t('dashboard.upload')}
                </button>
              )}
            </div>
            <ul className="flex flex-col gap-1">
              {supplementary.map((upload) => {
                const busy = deleting.has(upload.id)
                const size = formatFileSize(upload.fileSize)
                return (
                  <li
                    key={upload.id}
                    className="flex items-center gap-2 rounded-md border px-2 py-1.5"
                    data-upload-id={upload.id}
                  >
                    <span className="rounded bg-muted px-1.5 py-0.5 text-[10px] font-semibold">
                      {fileTypeBadge(upload.mimeType)}
                    </span>
                    <div className="flex min-w-0 flex-1 flex-col">
                      <span className="truncate font-medium">{upload.title || t('common.untitled')}</span>
                      <span className="text-xs text-muted-foreground">
                        {upload.createdAt ? `${size} · ${formatDateTime(upload.createdAt, dateFormat)}` : size}
                      </span>
                    </div>
                    <button
                      type="button"
                      aria-label={t('supplementary.download')}
                      className={smallIconButton}
                      onClick={() => void downloadFile(upload.id, upload.title || 'Untitled')}
                    >
                      <DownloadIcon aria-hidden="true" />
                    </button>
                    {!hideSupplementaryActions && (
                      <button
                        type="button"
                        aria-label={t('supplementary.delete')}
                        aria-busy={busy}
                        disabled={busy}
                        className={cn(smallIconButton, 'text-destructive')}
                        onClick={() => void deleteFile(upload.id)}
                      >
                        {busy ? (
                          <Loader2Icon aria-hidden="true" className="animate-spin" />
                        ) : (
                          <Trash2Icon aria-hidden="true" />
                        )}
                      </button>
                    )}
                  </li>
                )
              })}
            </ul>
          </section>
        </PopoverContent>
      </Popover>
    </TooltipProvider>
  )
}
