import type { ComponentProps } from 'react'
import { focusRingClass } from '../kit/class-constants'
import { Tooltip, TooltipContent, TooltipTrigger } from '../kit/tooltip'
import { cn } from '../lib/cn'

export interface ToolbarIconButtonProps extends ComponentProps<'button'> {
  label: string
  /** The tooltip's opening delay; none shows no tooltip. */
  tooltipDelayMs?: number
}

/**
 * A small icon button named by its label, with that label as its tooltip below it. Other props
 * reach the button, so it can stand as a popover's trigger.
 */
export function ToolbarIconButton({
  label,
  tooltipDelayMs,
  className,
  children,
  ...buttonProps
}: ToolbarIconButtonProps) {
  const button = (
    <button
      type="button"
      aria-label={label}
      {...buttonProps}
      className={cn(
        'inline-flex size-8 shrink-0 items-center justify-center rounded-md hover:bg-muted disabled:opacity-40 disabled:hover:bg-transparent [&_svg]:size-4',
        focusRingClass,
        className,
      )}
    >
      {children}
    </button>
  )
  if (tooltipDelayMs === undefined) return button
  return (
    <Tooltip delayDuration={tooltipDelayMs}>
      <TooltipTrigger asChild>{button}</TooltipTrigger>
      <TooltipContent side="bottom" sideOffset={4}>
        {label}
      </TooltipContent>
    </Tooltip>
  )
}
