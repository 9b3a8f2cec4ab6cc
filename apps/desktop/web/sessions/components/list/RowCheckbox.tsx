import { cn } from '../../../ui'
import { rowCheckboxClass } from '../../lists/rowClasses'

export interface RowCheckboxProps {
  checked: boolean
  disabled?: boolean
  onCheckedChange: (checked: boolean) => void
  ariaLabel: string
  tabIndex?: number
}

/** A row's selection box: never opens the row; Enter toggles like Space. */
export function RowCheckbox({
  checked,
  disabled = false,
  onCheckedChange,
  ariaLabel,
  tabIndex = -1,
}: RowCheckboxProps) {
  return (
    <input
      type="checkbox"
      className={cn(rowCheckboxClass, disabled && 'opacity-40 cursor-not-allowed')}
      checked={checked}
      disabled={disabled}
      aria-label={ariaLabel}
      tabIndex={tabIndex}
      onChange={(event) => onCheckedChange(event.target.checked)}
      onClick={(event) => event.stopPropagation()}
      onKeyDown={(event) => {
        if (event.key !== 'Enter') return
        event.preventDefault()
        onCheckedChange(!checked)
      }}
    />
  )
}
