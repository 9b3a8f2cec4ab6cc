import type { ComponentType, ReactNode } from 'react'
import { DialogDescription, DialogTitle } from './dialog'

export type DialogIcon = ComponentType<{ className?: string; 'aria-hidden'?: boolean | 'true' | 'false' }>

export interface DialogHeadingProps {
  icon?: DialogIcon | undefined
  title: ReactNode
  description?: ReactNode
}

/** Title row (with the optional icon tile) and description, shared by the composed dialogs. */
export function DialogHeading({ icon: Icon, title, description }: DialogHeadingProps) {
  return (
    <>
      <div className="flex items-center gap-4">
        {Icon && (
          <div className="rounded-xl bg-primary/20 p-3 shrink-0" aria-hidden="true">
            <Icon className="size-5 text-primary" aria-hidden="true" />
          </div>
        )}
        <DialogTitle>{title}</DialogTitle>
      </div>
      {description !== undefined && description !== null && (
        <DialogDescription className="mt-2">{description}</DialogDescription>
      )}
    </>
  )
}
