import type { ComponentProps } from 'react'
import type { Dialog as DialogPrimitive } from 'radix-ui'

type ContentProps = ComponentProps<typeof DialogPrimitive.Content>

const cancel = (event: Event) => event.preventDefault()

/**
 * While the onboarding tour points into a dialog, only the dialog's own buttons may
 * close it: Escape and clicks outside are cancelled (and the page stays usable).
 */
export function lockedDismissalHandlers(
  locked: boolean,
): Pick<ContentProps, 'onEscapeKeyDown' | 'onPointerDownOutside' | 'onInteractOutside'> {
  if (!locked) return {}
  return { onEscapeKeyDown: cancel, onPointerDownOutside: cancel, onInteractOutside: cancel }
}

/** Open-state changes pass only while no action runs. */
export function guardedOpenChange(loading: boolean, onOpenChange: (open: boolean) => void) {
  return (next: boolean) => {
    if (loading) return
    onOpenChange(next)
  }
}
