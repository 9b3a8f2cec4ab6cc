import type { ReactElement, ReactNode } from 'react'
import { Tooltip, TooltipContent, TooltipTrigger } from '../../ui'

// The tooltip is for the eye; the hidden copy is what the control's description names.
export function FieldHint({
  content,
  descriptionId,
  control,
}: {
  content: ReactNode
  descriptionId: string
  control: ReactElement
}) {
  return (
    <>
      <Tooltip>
        <TooltipTrigger asChild>{control}</TooltipTrigger>
        <TooltipContent side="right" sideOffset={12}>
          {content}
        </TooltipContent>
      </Tooltip>
      <span id={descriptionId} className="sr-only">
        {content}
      </span>
    </>
  )
}
