import type { ReactNode } from 'react'

export interface RowSelectCellProps {
  checkbox?: ReactNode
  dragHandle?: ReactNode
}

/** The checkbox and the drag handle; a click beside them never opens the row. */
export function RowSelectCell({ checkbox, dragHandle }: RowSelectCellProps) {
  return (
    <div className="flex items-center gap-3 self-stretch pl-5" onClick={(event) => event.stopPropagation()}>
      {checkbox}
      {dragHandle}
    </div>
  )
}
