import type { ComponentProps } from 'react'
import { Slot } from 'radix-ui'
import { cn } from '../lib/cn'
import { buttonVariants, type ButtonSize, type ButtonVariant } from './button-variants'

export interface ButtonProps extends ComponentProps<'button'> {
  variant?: ButtonVariant
  size?: ButtonSize
  asChild?: boolean
}

// No default `type`: inside a form a kit button submits unless told otherwise.
export function Button({ variant = 'default', size = 'default', asChild = false, className, ...props }: ButtonProps) {
  const Element = asChild ? Slot.Root : 'button'
  return (
    <Element
      {...props}
      data-slot="button"
      data-variant={variant}
      data-size={size}
      className={cn(buttonVariants({ variant, size }), className)}
    />
  )
}
