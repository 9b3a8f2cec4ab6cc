import { GripVertical } from 'lucide-react'
import { forwardRef, type DragEvent, type RefObject } from 'react'
import type { Session } from '../../../core/records'
import { SessionMediaIcon } from './SessionMediaIcon'

/** Shown only while the row or card is hovered or holds focus; the list decides what is dragged. */
export function SessionDragHandle({
  previewRef,
  onDragStart,
}: {
  previewRef: RefObject<HTMLDivElement | null>
  onDragStart: (event: DragEvent) => void
}) {
  return (
    <span
      draggable
      className="inline-flex w-0 shrink-0 cursor-grab items-center overflow-hidden opacity-0 transition-all group-hover:w-5 group-hover:opacity-100 group-focus-within:w-5 group-focus-within:opacity-100 active:cursor-grabbing"
      onMouseDown={(event) => event.stopPropagation()}
      onClick={(event) => event.stopPropagation()}
      onDragStart={(event) => {
        event.stopPropagation()
        if (previewRef.current) event.dataTransfer.setDragImage(previewRef.current, 20, 20)
        onDragStart(event)
      }}
    >
      <GripVertical className="h-4 w-4 text-muted-foreground" aria-hidden="true" />
    </span>
  )
}

/** The drag image, drawn in advance far outside the window: it must exist when the drag starts. */
export const SessionDragPreview = forwardRef<HTMLDivElement, { session: Session; hidden?: boolean }>(
  function SessionDragPreview({ session, hidden = false }, ref) {
    return (
      <div
        ref={ref}
        aria-hidden={hidden || undefined}
        className="fixed top-0 left-[-9999px] flex items-center gap-2 rounded-lg bg-card px-3 py-2 shadow-lg"
      >
        <span className="inline-flex h-6 w-6 items-center justify-center rounded bg-primary/15">
          <SessionMediaIcon uploads={session.uploads} className="h-4 w-4" />
        </span>
        <span className="text-sm font-semibold whitespace-nowrap">{session.title}</span>
      </div>
    )
  },
)

/** The drag data type of sessions dragged from a list onto a folder. */
export const sessionDragType = 'application/x-session-ids'
