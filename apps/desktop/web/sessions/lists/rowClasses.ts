import { checkboxClass } from '../../ui'

/** The empty zero-width first cell of every row and header row. */
export const checkboxColumnClass = 'w-0 p-0 sm:p-0 md:p-0'
/** The select-all box and the first column's label in a header row. */
export const selectCellClass = 'flex items-center gap-3 pl-5'
export const rowStartCellClass = 'rounded-l-xl border-l'
export const rowEndCellClass = 'rounded-r-xl border-r'
export const rowCheckboxClass = `m-0 shrink-0 ${checkboxClass}`

const rowCellBase = 'px-0 py-0 xs:px-1 xs:py-1 sm:py-3 md:py-5 bg-card transition-colors border-y border-transparent'

/** Every cell of a row: a drag over it wins over selection; otherwise the row lights up on hover or focus. */
export function rowCellClass({
  selected = false,
  dragOver = false,
}: { selected?: boolean; dragOver?: boolean } = {}): string {
  if (dragOver) return `${rowCellBase} bg-primary/15 border-primary/50`
  if (selected) return `${rowCellBase} bg-card/60 border-primary/30`
  return `${rowCellBase} group-hover:bg-card/70 group-focus-within:bg-card/70`
}
