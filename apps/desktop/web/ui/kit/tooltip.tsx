import type { ComponentProps } from 'react'
import { Slot, Tooltip as TooltipPrimitive } from 'radix-ui'
import { cn } from '../lib/cn'

export function TooltipProvider({ delayDuration = 300, ...props }: ComponentProps<typeof TooltipPrimitive.Provider>) {
  return <TooltipPrimitive.Provider data-slot="tooltip-provider" delayDuration={delayDuration} {...props} />
}

export function Tooltip(props: ComponentProps<typeof TooltipPrimitive.Root>) {
  return <TooltipPrimitive.Root data-slot="tooltip" {...props} />
}

// The tooltip repeats the control's label; linking it as the description would make
// screen readers say it twice. The primitive always links it, so the element it renders
// through drops that link and keeps only the caller's own description.
export function TooltipTrigger({
  'aria-describedby': ownDescription,
  asChild = false,
  children,
  ...props
}: ComponentProps<typeof TooltipPrimitive.Trigger>) {
  return (
    <TooltipPrimitive.Trigger {...props} asChild data-slot="tooltip-trigger">
      <TriggerElement asChild={asChild} ownDescription={ownDescription}>
        {children}
      </TriggerElement>
    </TooltipPrimitive.Trigger>
  )
}

interface TriggerElementProps extends ComponentProps<'button'> {
  asChild: boolean
  ownDescription: string | undefined
}

function TriggerElement({ asChild, ownDescription, 'aria-describedby': _linked, ...props }: TriggerElementProps) {
  const Element = asChild ? Slot.Root : 'button'
  return <Element {...props} aria-describedby={ownDescription} />
}

export function TooltipContent({
  className,
  sideOffset = 0,
  ...props
}: ComponentProps<typeof TooltipPrimitive.Content>) {
  return (
    <TooltipPrimitive.Portal>
      <TooltipPrimitive.Content
        sideOffset={sideOffset}
        {...props}
        data-slot="tooltip-content"
        aria-hidden="true"
        className={cn(
          'z-50 max-w-xs origin-(--radix-tooltip-content-transform-origin) rounded-lg bg-surface-white px-3 py-1.5 text-sm text-surface-dark shadow-lg data-[side=bottom]:slide-in-from-top-2 data-[side=left]:slide-in-from-right-2 data-[side=right]:slide-in-from-left-2 data-[side=top]:slide-in-from-bottom-2 data-[state=delayed-open]:animate-in data-[state=delayed-open]:fade-in-0 data-[state=delayed-open]:zoom-in-95 data-open:animate-in data-open:fade-in-0 data-open:zoom-in-95 data-closed:animate-out data-closed:fade-out-0 data-closed:zoom-out-95',
          className,
        )}
      />
    </TooltipPrimitive.Portal>
  )
}
