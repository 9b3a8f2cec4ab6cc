import type { ReactElement } from 'react'
import { PopoverTrigger } from './popover'
import { Tooltip, TooltipContent, TooltipTrigger } from './tooltip'

export interface TooltipPopoverTriggerProps {
  /** The tooltip's text, shown below the button. */
  tooltip: string
  /** True keeps the tooltip away (while the popover is open, say). */
  tooltipHidden?: boolean
  /** The button: it opens the popover and carries the tooltip. */
  children: ReactElement
}

/** A popover's trigger button with a tooltip; inside a Popover and a TooltipProvider. */
export function TooltipPopoverTrigger({ tooltip, tooltipHidden = false, children }: TooltipPopoverTriggerProps) {
  return (
    <Tooltip open={tooltipHidden ? false : undefined}>
      <TooltipTrigger asChild>
        <PopoverTrigger asChild>{children}</PopoverTrigger>
      </TooltipTrigger>
      <TooltipContent side="bottom" sideOffset={4}>
        {tooltip}
      </TooltipContent>
    </Tooltip>
  )
}
