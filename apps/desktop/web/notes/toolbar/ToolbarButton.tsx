import type { LucideIcon } from 'lucide-react'
import { cn, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'

export interface ToolbarButtonProps {
  icon: LucideIcon
  label: string
  isActive?: boolean
  disabled?: boolean
  onClick: () => void
}

/** A 16 px icon button with its label as tooltip; a toggle says whether it is on. */
export function ToolbarButton({ icon: Icon, label, isActive, disabled = false, onClick }: ToolbarButtonProps) {
  const name = isActive === undefined ? label : `${label}, ${isActive ? 'on' : 'off'}`
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <button
          type="button"
          aria-label={name}
          aria-pressed={isActive}
          disabled={disabled}
          onClick={onClick}
          className={cn(
            'inline-flex size-8 items-center justify-center rounded-md text-foreground hover:bg-accent',
            isActive && 'bg-primary/20 text-primary',
            disabled && 'cursor-not-allowed opacity-40 hover:bg-transparent',
          )}
        >
          <Icon className="size-4" aria-hidden="true" />
        </button>
      </TooltipTrigger>
      <TooltipContent side="bottom" sideOffset={4}>
        {label}
      </TooltipContent>
    </Tooltip>
  )
}
