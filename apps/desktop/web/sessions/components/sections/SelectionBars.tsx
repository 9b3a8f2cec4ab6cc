import { Archive, FolderInput, Minus, Pencil } from 'lucide-react'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass } from '../../../ui'

const floatingClass = 'absolute bottom-6 left-1/2 z-40 -translate-x-1/2 rounded-xl border bg-card px-3 py-2 shadow-lg'
const actionClass = cn(
  'inline-flex items-center gap-1.5 rounded-md px-2 py-1 text-sm font-medium hover:bg-accent',
  focusRingClass,
)

function ClearAndCount({ selectedCount, onClearSelection }: { selectedCount: number; onClearSelection: () => void }) {
  const { t } = useTranslation()
  return (
    <div className="flex items-center gap-2 border-r pr-3">
      <button
        type="button"
        aria-label={t('dashboard.clearSelection')}
        className={cn(
          'inline-flex h-6 w-6 items-center justify-center rounded-md bg-primary/15 text-primary',
          focusRingClass,
        )}
        onClick={onClearSelection}
      >
        <Minus className="h-4 w-4" aria-hidden="true" />
      </button>
      <span className="text-sm whitespace-nowrap">{t('common.selected', { count: selectedCount })}</span>
    </div>
  )
}

export interface SelectionActionsBarProps {
  selectedCount: number
  isLoading: boolean
  loadingLabel: string
  onClearSelection: () => void
  onRename: () => void
  /** Without it the bar offers no Move (lists whose items do not move). */
  onMove?: () => void
  onArchive: () => void
}

/** Floats over the list while something is selected, or while a bulk action runs. */
export function SelectionActionsBar({
  selectedCount,
  isLoading,
  loadingLabel,
  onClearSelection,
  onRename,
  onMove,
  onArchive,
}: SelectionActionsBarProps) {
  const { t } = useTranslation()
  if (selectedCount === 0 && !isLoading) return null
  if (isLoading)
    return (
      <div role="status" className={cn(floatingClass, 'flex items-center gap-2 text-sm')}>
        <span
          className="h-4 w-4 animate-spin rounded-full border-2 border-primary border-t-transparent"
          aria-hidden="true"
        />
        {loadingLabel}
      </div>
    )
  return (
    <div
      role="toolbar"
      aria-label={t('dashboard.selectionActions')}
      className={cn(floatingClass, 'flex flex-col gap-2 xs:flex-row xs:items-center')}
    >
      <ClearAndCount selectedCount={selectedCount} onClearSelection={onClearSelection} />
      {selectedCount === 1 && (
        <button type="button" className={actionClass} onClick={onRename}>
          <Pencil className="h-4 w-4" aria-hidden="true" />
          {t('common.rename')}
        </button>
      )}
      {onMove && (
        <button type="button" className={actionClass} onClick={onMove}>
          <FolderInput className="h-4 w-4" aria-hidden="true" />
          {t('common.move')}
        </button>
      )}
      <button type="button" className={actionClass} onClick={onArchive}>
        <Archive className="h-4 w-4" aria-hidden="true" />
        {t('common.archive')}
      </button>
    </div>
  )
}

/** The same floating bar with the list's own buttons. */
export function SelectionBar({
  selectedCount,
  onClearSelection,
  children,
}: {
  selectedCount: number
  onClearSelection: () => void
  children?: ReactNode
}) {
  const { t } = useTranslation()
  if (selectedCount === 0) return null
  return (
    <div
      role="toolbar"
      aria-label={t('dashboard.selectionActions')}
      className={cn(floatingClass, 'flex items-center gap-2')}
    >
      <ClearAndCount selectedCount={selectedCount} onClearSelection={onClearSelection} />
      {children}
    </div>
  )
}
