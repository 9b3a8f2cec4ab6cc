import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type Dispatch,
  type MouseEvent as ReactMouseEvent,
  type RefObject,
  type SetStateAction,
} from 'react'

export interface ToolbarPosition {
  x: number
  y: number
}

export interface DraggableToolbar {
  /** null: the caller draws the toolbar at its default place. */
  toolbarPos: ToolbarPosition | null
  setToolbarPos: Dispatch<SetStateAction<ToolbarPosition | null>>
  toolbarRef: RefObject<HTMLDivElement | null>
  containerRef: RefObject<HTMLDivElement | null>
  handleToolbarDragStart: (event: ReactMouseEvent) => void
}

// Smaller moves are a click, not a drag.
const dragThresholdPx = 4

const clamp = (value: number, max: number) => Math.min(Math.max(value, 0), Math.max(0, max))

/** Lets the user drag a floating toolbar by its body or handles, inside its container. */
export function useDraggableToolbar(): DraggableToolbar {
  const [toolbarPos, setToolbarPos] = useState<ToolbarPosition | null>(null)
  const toolbarRef = useRef<HTMLDivElement | null>(null)
  const containerRef = useRef<HTMLDivElement | null>(null)

  useEffect(() => {
    const pullInside = () =>
      setToolbarPos((pos) => {
        const toolbar = toolbarRef.current
        const container = containerRef.current
        if (pos === null || !toolbar || !container) return pos
        const x = clamp(pos.x, container.offsetWidth - toolbar.offsetWidth)
        const y = clamp(pos.y, container.offsetHeight - toolbar.offsetHeight)
        return x === pos.x && y === pos.y ? pos : { x, y }
      })
    window.addEventListener('resize', pullInside)
    return () => window.removeEventListener('resize', pullInside)
  }, [])

  const handleToolbarDragStart = useCallback((event: ReactMouseEvent) => {
    const target = event.target instanceof Element ? event.target : null
    const onHandle = target?.closest('[data-drag-handle]') != null
    // The toolbar's own controls keep their behaviour.
    if (!onHandle && target?.closest('button, input, [data-slot]')) return
    const toolbar = toolbarRef.current
    const container = containerRef.current
    if (!toolbar || !container) return

    const bounds = toolbar.getBoundingClientRect()
    const grabX = event.clientX - bounds.left
    const grabY = event.clientY - bounds.top
    const startX = event.clientX
    const startY = event.clientY
    let dragging = false

    const onMove = (move: MouseEvent) => {
      if (!dragging) {
        if (Math.abs(move.clientX - startX) < dragThresholdPx && Math.abs(move.clientY - startY) < dragThresholdPx)
          return
        dragging = true
        document.body.style.userSelect = 'none'
      }
      const area = container.getBoundingClientRect()
      const x = Math.min(Math.max(0, move.clientX - area.left - grabX), area.width - toolbar.offsetWidth)
      const y = Math.min(Math.max(0, move.clientY - area.top - grabY), area.height - toolbar.offsetHeight)
      setToolbarPos({ x, y })
    }
    const onUp = () => {
      document.body.style.userSelect = ''
      document.removeEventListener('mousemove', onMove)
      document.removeEventListener('mouseup', onUp)
      if (!dragging || !onHandle) return
      // A handle that is a button must not fire after being dragged.
      const swallow = (click: MouseEvent) => {
        click.stopPropagation()
        click.preventDefault()
      }
      document.addEventListener('click', swallow, true)
      setTimeout(() => document.removeEventListener('click', swallow, true), 0)
    }
    document.addEventListener('mousemove', onMove)
    document.addEventListener('mouseup', onUp)
  }, [])

  return { toolbarPos, setToolbarPos, toolbarRef, containerRef, handleToolbarDragStart }
}
