import { useCallback, useRef, useState, type MouseEvent as ReactMouseEvent, type RefObject } from 'react'
import { clampSidebarDragWidth } from './sidebarSizes'

/**
 * Drag to resize: the element's width follows the pointer directly, and the store is
 * told once, on release, so that a drag re-renders nothing.
 */
export function useSidebarResize(
  asideRef: RefObject<HTMLElement | null>,
  width: number,
  onWidthChange: (width: number) => void,
) {
  const [dragging, setDragging] = useState(false)
  const latest = useRef({ width, onWidthChange })
  latest.current = { width, onWidthChange }

  const startResize = useCallback(
    (event: ReactMouseEvent) => {
      event.preventDefault()
      const startX = event.clientX
      const startWidth = latest.current.width
      const body = document.body.style
      const previous = { cursor: body.cursor, userSelect: body.userSelect }
      let current = startWidth
      setDragging(true)
      body.cursor = 'col-resize'
      body.userSelect = 'none'

      const onMove = (move: MouseEvent) => {
        current = clampSidebarDragWidth(startWidth, move.clientX - startX)
        if (asideRef.current) asideRef.current.style.width = `${current}px`
      }
      const onUp = (up: MouseEvent) => {
        current = clampSidebarDragWidth(startWidth, up.clientX - startX)
        if (asideRef.current) asideRef.current.style.width = `${current}px`
        document.removeEventListener('mousemove', onMove)
        document.removeEventListener('mouseup', onUp)
        body.cursor = previous.cursor
        body.userSelect = previous.userSelect
        setDragging(false)
        latest.current.onWidthChange(current)
      }
      document.addEventListener('mousemove', onMove)
      document.addEventListener('mouseup', onUp)
    },
    [asideRef],
  )

  return { dragging, startResize }
}
