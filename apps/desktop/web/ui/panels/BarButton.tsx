import type { ReactNode } from 'react'
import { focusRingClass } from '../kit/class-constants'
import { Tooltip, TooltipContent, TooltipTrigger } from '../kit/tooltip'
import { cn } from '../lib/cn'

export const barTooltipDelayMs = 400

export interface BarButtonProps {
  label: string
  tooltip: string
  onClick?: () => void
  disabled?: boolean
  /** Shown as pressed (aria-pressed) when given. */
  pressed?: boolean
  className?: string
  children: ReactNode
  attributes?: Record<`data-${string}`, string | boolean>
}

/** An icon button of the recording bar with its tooltip below it. */
export function BarButton({
  label,
  tooltip,
  onClick,
  disabled = false,
  pressed,
  className,
  children,
  attributes,
}: BarButtonProps) {
  return (
    <Tooltip delayDuration={barTooltipDelayMs}>
      <TooltipTrigger asChild>
        <button
          {...attributes}
          type="button"
          aria-label={label}
          aria-pressed={pressed}
          disabled={disabled}
          onClick={onClick}
          className={cn(
            'inline-flex shrink-0 items-center justify-center rounded-full transition-colors hover:bg-muted disabled:cursor-not-allowed disabled:opacity-40 disabled:hover:bg-transparent aria-pressed:bg-primary/20 aria-pressed:text-foreground',
            focusRingClass,
            className,
          )}
        >
          {children}
        </button>
      </TooltipTrigger>
      <TooltipContent side="bottom">{tooltip}</TooltipContent>
    </Tooltip>
  )
}
