import { useTranslation } from 'react-i18next'
import { cn, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'
import type { CollaborationStatus } from '../collaboration/roomOptions'

/** The shared note's sync state: synced, connecting, or offline with changes kept locally. */
export function CollaborationStatusBadge({ status }: { status: CollaborationStatus }) {
  const { t } = useTranslation()
  const look =
    status === 'connected'
      ? { dot: 'bg-status-success', text: t('editor.synced'), tip: t('editor.syncActive') }
      : status === 'connecting'
        ? { dot: 'bg-status-warning animate-pulse', text: t('editor.connecting'), tip: t('editor.syncConnecting') }
        : { dot: 'bg-status-error', text: t('editor.offline'), tip: t('editor.syncOffline') }
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <span
          className="inline-flex items-center gap-1.5 px-2 text-xs text-muted-foreground"
          data-testid="collab-status"
          data-status={status}
        >
          <span className={cn('size-2 rounded-full', look.dot)} aria-hidden="true" />
          {look.text}
        </span>
      </TooltipTrigger>
      <TooltipContent side="bottom" sideOffset={4}>
        {look.tip}
      </TooltipContent>
    </Tooltip>
  )
}
