import { Archive, FolderMinus, Pencil } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { SelectionActionsBar, SelectionBar } from '../../sessions'
import { cn, focusRingClass } from '../../ui'

export interface FolderSelectionBarProps {
  selectedCount: number
  isLoading: boolean
  loadingLabel: string
  onClearSelection: () => void
  onRename: () => void
  onRemoveFromFolder: () => void
  onArchive: () => void
  canRemoveFromFolder: boolean
  canArchive: boolean
}

const actionClass = cn(
  'inline-flex items-center gap-1.5 rounded-md px-2 py-1 text-sm font-medium hover:bg-accent',
  focusRingClass,
)

/** The floating bar of a folder's selected sessions: rename one; remove or archive for the owner. */
export function FolderSelectionBar(props: FolderSelectionBarProps) {
  const { t } = useTranslation()
  if (props.isLoading)
    return (
      <SelectionActionsBar
        selectedCount={props.selectedCount}
        isLoading
        loadingLabel={props.loadingLabel}
        onClearSelection={props.onClearSelection}
        onRename={props.onRename}
        onArchive={props.onArchive}
      />
    )
  return (
    <SelectionBar selectedCount={props.selectedCount} onClearSelection={props.onClearSelection}>
      {props.selectedCount === 1 && (
        <button type="button" className={actionClass} onClick={props.onRename}>
          <Pencil className="h-4 w-4" aria-hidden="true" />
          {t('common.rename')}
        </button>
      )}
      {props.canRemoveFromFolder && (
        <button type="button" className={actionClass} onClick={props.onRemoveFromFolder}>
          <FolderMinus className="h-4 w-4" aria-hidden="true" />
          {t('dashboard.removeFromFolder')}
        </button>
      )}
      {props.canArchive && (
        <button type="button" className={actionClass} onClick={props.onArchive}>
          <Archive className="h-4 w-4" aria-hidden="true" />
          {t('common.archive')}
        </button>
      )}
    </SelectionBar>
  )
}
