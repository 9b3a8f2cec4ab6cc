import { checkboxClass, cn } from '../../../ui'

/** A card's selection box in its top-left corner: out of the Tab order, seen while selected or hovered. */
export function CardCheckbox({
  checked,
  disabled,
  ariaLabel,
  onCheckedChange,
}: {
  checked: boolean
  disabled: boolean
  ariaLabel: string
  onCheckedChange: (checked: boolean) => void
}) {
  return (
    <input
      type="checkbox"
      className={cn(
        checkboxClass,
        'absolute top-2 left-2 z-10',
        // Shown only while selected, hovered or focused; a disabled box then shows at 40 %. Marked
        // important: the stylesheet's own half opacity for a disabled box would show it always.
        checked
          ? disabled
            ? 'opacity-40!'
            : 'opacity-100'
          : disabled
            ? 'opacity-0! group-hover:opacity-40! group-focus-within:opacity-40!'
            : 'opacity-0 group-hover:opacity-100 group-focus-within:opacity-100',
        disabled && 'cursor-not-allowed',
      )}
      tabIndex={-1}
      checked={checked}
      disabled={disabled}
      aria-label={ariaLabel}
      onClick={(event) => event.stopPropagation()}
      onChange={(event) => onCheckedChange(event.target.checked)}
    />
  )
}
