import { Folder as FolderIcon, FolderOpen, Mic } from 'lucide-react'
import { useState, type DragEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { sessionDragType } from '../../sessions'
import { cn } from '../../ui'

/** The folder's icon tile: an open green folder when shared. */
export function FolderIconTile({ shared, className }: { shared: boolean; className?: string }) {
  return (
    <span
      className={cn(
        'inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg',
        // The theme names this green "foreground"; the folder rows use it for text on the tint.
        shared ? 'bg-status-success/15 text-status-success-foreground' : 'bg-action-folder-bg/25 text-folder-icon',
        className,
      )}
    >
      {shared ? (
        <FolderOpen className="h-5 w-5" aria-hidden="true" />
      ) : (
        <FolderIcon className="h-5 w-5" aria-hidden="true" />
      )}
    </span>
  )
}

export function RecordHereButton({ onRecord }: { onRecord: () => void }) {
  const { t } = useTranslation()
  return (
    <button
      type="button"
      tabIndex={-1}
      aria-label={t('folder.recordInFolder')}
      className="inline-flex items-center gap-1.5 rounded-md bg-action-record-bg px-2.5 py-1.5 text-sm font-medium text-action-record-fg"
      onClick={(event) => {
        event.stopPropagation()
        onRecord()
      }}
    >
      <Mic className="h-4 w-4" aria-hidden="true" />
      {t('folder.recordInFolder')}
    </button>
  )
}

/** A shared folder's badge; below xs a dot whose text only screen readers read. */
export function SharedBadge({ compactBelowXs = true }: { compactBelowXs?: boolean }) {
  const { t } = useTranslation()
  const label = t('folder.sharedStatus')
  if (!compactBelowXs)
    return (
      <span className="rounded-full bg-status-success/70 px-2 py-0.5 text-xs font-medium text-black" aria-label={label}>
        {label}
      </span>
    )
  return (
    <span className="inline-flex shrink-0 items-center">
      <span className="h-2.5 w-2.5 rounded-full bg-status-success/70 xs:hidden" aria-hidden="true" />
      <span className="sr-only xs:not-sr-only xs:rounded-full xs:bg-status-success/70 xs:px-2 xs:py-0.5 xs:text-xs xs:font-medium xs:text-black">
        {label}
      </span>
    </span>
  )
}

const carriesSessions = (event: DragEvent) => Array.from(event.dataTransfer?.types ?? []).includes(sessionDragType)

/**
 * A folder as a drop target for dragged sessions: a drag of sessions over a writable one
 * lights it; files and other drags are refused, and a read-only folder refuses everything.
 * The list knows which sessions are dragged.
 */
export function useFolderDropTarget(isReadOnly: boolean, onDrop: () => void) {
  const [dragOver, setDragOver] = useState(false)
  const handlers = {
    onDragOver: (event: DragEvent) => {
      if (isReadOnly || !carriesSessions(event)) return
      event.preventDefault()
      setDragOver(true)
    },
    onDragLeave: () => {
      if (!isReadOnly) setDragOver(false)
    },
    onDrop: (event: DragEvent) => {
      event.preventDefault()
      setDragOver(false)
      if (!isReadOnly && carriesSessions(event)) onDrop()
    },
  }
  return { dragOver, handlers }
}
