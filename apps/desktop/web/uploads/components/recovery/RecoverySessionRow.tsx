import { LoaderCircle, RotateCcw, X } from 'lucide-react'
import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import type { PendingSession } from '../../../core/stores'
import { RowCheckbox, type ListView } from '../../../sessions'
import { Button, ConfirmDialog, TableCell, TableRow, cn, formatDuration } from '../../../ui'
import type { UploadProgress } from '../../api/uploadRecords'
import { formatFileSize } from '../../files/fileSize'
import { PendingSessionIcon } from './PendingSessionIcon'
import { formatTimeAgo, progressPercent } from './recoveryListRules'

export interface RecoverySessionRowProps {
  session: PendingSession
  onRecover: (recoveryId: string, onProgress: UploadProgress) => Promise<void>
  onDiscard: (recoveryId: string) => void
  view: ListView
  selected: boolean
  onSelectChange: (checked: boolean) => void
  /** Being recovered already (by this row or a recovery of the selection): nothing else may start. */
  locked?: boolean
}

function sizeLine(session: PendingSession): string {
  const size = formatFileSize(session.blobSizeBytes)
  return session.durationMs === null || session.durationMs === undefined
    ? size
    : `${size} · ${formatDuration(session.durationMs)}`
}

export function RecoverySessionRow({
  session,
  onRecover,
  onDiscard,
  view,
  selected,
  onSelectChange,
  locked = false,
}: RecoverySessionRowProps) {
  const { t } = useTranslation()
  const [recovering, setRecovering] = useState(false)
  const [progress, setProgress] = useState<{ current: number; total: number } | null>(null)
  const [confirmOpen, setConfirmOpen] = useState(false)
  const percent = progress ? progressPercent(progress.current, progress.total) : null
  const busy = recovering || locked

  const recover = async () => {
    setRecovering(true)
    setProgress(null)
    try {
      await onRecover(session.recoveryId, (current, total) => setProgress({ current, total }))
    } finally {
      setRecovering(false)
      setProgress(null)
    }
  }

  const checkbox = (
    <RowCheckbox
      checked={selected}
      ariaLabel={t('dashboard.selectSession', { title: session.title })}
      onCheckedChange={onSelectChange}
      tabIndex={0}
    />
  )
  const title = (
    <div className="flex min-w-0 items-center gap-3">
      <PendingSessionIcon mimeType={session.mimeType} />
      <div className="min-w-0 flex-1">
        <p className="truncate font-medium">{session.title}</p>
        <p className="text-xs text-muted-foreground">{sizeLine(session)}</p>
        {recovering && (
          <div
            role="progressbar"
            aria-label={t('recovery.uploadProgress')}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={percent ?? undefined}
            className="mt-2 h-1.5 w-full overflow-hidden rounded-full bg-muted"
          >
            <div className="h-full bg-primary transition-[width]" style={{ width: `${percent ?? 0}%` }} />
          </div>
        )}
      </div>
    </div>
  )
  const buttons = (
    <div className="flex items-center gap-2">
      <Button
        size="sm"
        disabled={busy}
        aria-label={t('recovery.recoverSession', { title: session.title })}
        onClick={() => void recover()}
      >
        {busy ? <LoaderCircle className="animate-spin" aria-hidden="true" /> : <RotateCcw aria-hidden="true" />}
        {recovering && percent !== null ? t('recovery.uploadingPercent', { percent }) : t('recovery.recover')}
      </Button>
      <Button
        size="sm"
        variant="outline"
        disabled={busy}
        aria-label={t('recovery.discardSession', { title: session.title })}
        onClick={() => setConfirmOpen(true)}
      >
        <X aria-hidden="true" />
        {t('recovery.discard')}
      </Button>
    </div>
  )
  const confirmation = (
    <ConfirmDialog
      open={confirmOpen}
      onOpenChange={setConfirmOpen}
      title={t('recovery.discardConfirmTitle')}
      description={t('recovery.discardConfirmMessage')}
      confirmLabel={t('recovery.confirmYes')}
      cancelLabel={t('recovery.confirmNo')}
      confirmVariant="destructive"
      maxWidth="sm:max-w-sm"
      onConfirm={() => {
        onDiscard(session.recoveryId)
        setConfirmOpen(false)
      }}
    />
  )

  if (view === 'grid')
    return (
      <div
        data-recovery-id={session.recoveryId}
        className={cn('relative flex flex-col gap-3 rounded-xl border bg-card p-4', selected && 'border-primary/50')}
      >
        <div className="absolute top-3 right-3">{checkbox}</div>
        <div className="pr-6">{title}</div>
        <p className="text-xs text-muted-foreground">{formatTimeAgo(session.createdAt)}</p>
        {buttons}
        {confirmation}
      </div>
    )
  return (
    <TableRow data-recovery-id={session.recoveryId} data-state={selected ? 'selected' : undefined}>
      <TableCell>
        <div className="flex items-center gap-3">
          {checkbox}
          {title}
        </div>
      </TableCell>
      <TableCell className="hidden text-sm whitespace-nowrap text-muted-foreground xs:table-cell">
        {formatTimeAgo(session.createdAt)}
      </TableCell>
      <TableCell>
        {buttons}
        {confirmation}
      </TableCell>
    </TableRow>
  )
}
