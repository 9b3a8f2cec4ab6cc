import { useState } from 'react'
import type { LucideIcon } from 'lucide-react'
import { Popover, PopoverContent, Tooltip, TooltipContent, TooltipPopoverTrigger, TooltipTrigger, cn } from '../../ui'
import type { ColourOption } from './editorOptions'

export interface ColourPopoverProps {
  icon: LucideIcon
  label: string
  isActive?: boolean
  /** "Highlight" or "Text colour": the swatches' names begin with it. */
  swatchPrefix: string
  options: readonly ColourOption[]
  removeLabel: string
  onChoose: (value: string) => void
  onRemove: () => void
}

/** A grid of swatches below its button, with a last cell that removes the colour. */
export function ColourPopover({
  icon: Icon,
  label,
  isActive,
  swatchPrefix,
  options,
  removeLabel,
  onChoose,
  onRemove,
}: ColourPopoverProps) {
  const [open, setOpen] = useState(false)
  const pick = (action: () => void) => {
    action()
    setOpen(false)
  }
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <TooltipPopoverTrigger tooltip={label}>
        <button
          type="button"
          aria-label={isActive === undefined ? label : `${label}, ${isActive ? 'on' : 'off'}`}
          aria-pressed={isActive}
          className={cn(
            'inline-flex size-8 items-center justify-center rounded-md hover:bg-accent',
            isActive && 'bg-primary/20 text-primary',
          )}
        >
          <Icon className="size-4" aria-hidden="true" />
        </button>
      </TooltipPopoverTrigger>
      <PopoverContent align="start" sideOffset={4} className="w-auto p-0">
        <div className="grid grid-cols-[repeat(6,28px)] gap-[6px] p-3">
          {options.map((option) => (
            <Tooltip key={option.value}>
              <TooltipTrigger asChild>
                <button
                  type="button"
                  aria-label={`${swatchPrefix}: ${option.label}`}
                  className="size-7 rounded-full border border-border"
                  style={{ backgroundColor: option.value }}
                  onClick={() => pick(() => onChoose(option.value))}
                />
              </TooltipTrigger>
              <TooltipContent>{option.label}</TooltipContent>
            </Tooltip>
          ))}
          <Tooltip>
            <TooltipTrigger asChild>
              <button
                type="button"
                aria-label={removeLabel}
                className="flex size-7 items-center justify-center text-[12px]"
                onClick={() => pick(onRemove)}
              >
                ✕
              </button>
            </TooltipTrigger>
            <TooltipContent>{removeLabel}</TooltipContent>
          </Tooltip>
        </div>
      </PopoverContent>
    </Popover>
  )
}
