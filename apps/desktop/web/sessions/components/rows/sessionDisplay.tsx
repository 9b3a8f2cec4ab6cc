import { Clock, Upload } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import type { Session } from '../../../core/records'
import { Button, cn, formatDuration } from '../../../ui'
import { maxSupplementaryFiles, sessionDuration, supplementaryCount } from '../../lists/sessionFacts'
import { SessionMediaIcon } from './SessionMediaIcon'

/** "Title" or "Title, 5:07": the accessible name of a row or card. */
export function sessionAccessibleLabel(session: Session): string {
  const duration = sessionDuration(session.uploads)
  return duration === null ? session.title : `${session.title}, ${formatDuration(duration)}`
}

export function MediaTile({ session, className }: { session: Session; className?: string }) {
  return (
    <span
      className={cn(
        'inline-flex h-10 w-10 shrink-0 items-center justify-center rounded-lg bg-primary/15 text-primary',
        className,
      )}
    >
      <SessionMediaIcon uploads={session.uploads} className="h-5 w-5" />
    </span>
  )
}

export function DurationLine({ session }: { session: Session }) {
  const duration = sessionDuration(session.uploads)
  if (duration === null) return null
  return (
    <span className="flex items-center gap-1 text-xs text-muted-foreground">
      <Clock className="h-3 w-3" aria-hidden="true" />
      {formatDuration(duration)}
    </span>
  )
}

/** The supplementary upload button with the count against the limit (2/5). */
export function SupplementaryUpload({
  session,
  onSupplementary,
  iconOnly,
}: {
  session: Session
  onSupplementary: () => void
  iconOnly: boolean
}) {
  const { t } = useTranslation()
  return (
    <span className="flex items-center gap-2" onClick={(event) => event.stopPropagation()}>
      <Button
        variant="outline"
        size="sm"
        tabIndex={-1}
        aria-label={t('dashboard.uploadFiles', { title: session.title })}
        className={iconOnly ? 'size-8 px-0' : undefined}
        onClick={onSupplementary}
      >
        <Upload aria-hidden="true" />
        {!iconOnly && t('dashboard.upload')}
      </Button>
      <span className="text-sm text-muted-foreground tabular-nums">
        {supplementaryCount(session.uploads)}/{maxSupplementaryFiles}
      </span>
    </span>
  )
}
