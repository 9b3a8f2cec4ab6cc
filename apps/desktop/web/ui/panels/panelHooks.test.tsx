import { act, fireEvent, render, screen } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { useDraggableToolbar } from './useDraggableToolbar'
import { useElementSize } from './useElementSize'

function box(element: HTMLElement, rect: { left: number; top: number; width: number; height: number }) {
  Object.defineProperty(element, 'offsetWidth', { configurable: true, get: () => rect.width })
  Object.defineProperty(element, 'offsetHeight', { configurable: true, get: () => rect.height })
  element.getBoundingClientRect = () =>
    ({ ...rect, x: rect.left, y: rect.top, right: rect.left + rect.width, bottom: rect.top + rect.height }) as DOMRect
}

afterEach(() => vi.unstubAllGlobals())

describe('useDraggableToolbar', () => {
  const onClick = vi.fn()

  function Toolbar() {
    const { toolbarPos, toolbarRef, containerRef, handleToolbarDragStart } = useDraggableToolbar()
    return (
      <div ref={containerRef} data-testid="container">
        <div ref={toolbarRef} data-testid="toolbar" onMouseDown={handleToolbarDragStart}>
          <span data-testid="position">{toolbarPos ? `${toolbarPos.x},${toolbarPos.y}` : 'default'}</span>
          <button type="button">plain</button>
          <button type="button" data-drag-handle onClick={onClick}>
            handle
          </button>
        </div>
      </div>
    )
  }

  function setUp() {
    onClick.mockClear()
    render(<Toolbar />)
    const container = screen.getByTestId('container')
    box(container, { left: 100, top: 50, width: 800, height: 600 })
    box(screen.getByTestId('toolbar'), { left: 120, top: 60, width: 200, height: 40 })
    return container
  }
  const position = () => screen.getByTestId('position').textContent

  function dragFrom(element: HTMLElement, dx: number, dy: number) {
    fireEvent.mouseDown(element, { clientX: 130, clientY: 70 })
    fireEvent.mouseMove(document, { clientX: 130 + dx, clientY: 70 + dy })
    fireEvent.mouseUp(document, { clientX: 130 + dx, clientY: 70 + dy })
    fireEvent.click(element)
  }

  it('a press on a plain button starts no drag', () => {
    setUp()
    dragFrom(screen.getByRole('button', { name: 'plain' }), 50, 50)
    expect(position()).toBe('default')
  })

  it('a handle moved 3 px is a click; moved 4 px it is a drag whose click is swallowed', async () => {
    setUp()
    const handle = screen.getByRole('button', { name: 'handle' })
    dragFrom(handle, 3, 3)
    expect(position()).toBe('default')
    expect(onClick).toHaveBeenCalledTimes(1)

    dragFrom(handle, 4, 0)
    // Grabbed 10 px into the toolbar, 20 px from the container's left edge.
    expect(position()).toBe('24,10')
    expect(onClick).toHaveBeenCalledTimes(1)
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)))
    fireEvent.click(handle)
    expect(onClick).toHaveBeenCalledTimes(2)
  })

  it('keeps the toolbar inside the container while dragging and after the window shrinks', () => {
    const container = setUp()
    dragFrom(screen.getByTestId('position'), 5000, -5000)
    expect(position()).toBe('600,0')
    box(container, { left: 100, top: 50, width: 500, height: 600 })
    act(() => void window.dispatchEvent(new Event('resize')))
    expect(position()).toBe('300,0')
    expect(document.body.style.userSelect).toBe('')
  })

  it('leaves a toolbar at its default place alone when the window resizes', () => {
    setUp()
    act(() => void window.dispatchEvent(new Event('resize')))
    expect(position()).toBe('default')
  })
})

describe('useElementSize', () => {
  it('starts from the border box, follows the observer and keeps the last size when the element goes', () => {
    let report: ResizeObserverCallback = () => {}
    const disconnect = vi.fn()
    vi.stubGlobal(
      'ResizeObserver',
      class {
        constructor(callback: ResizeObserverCallback) {
          report = callback
        }
        observe() {}
        disconnect = disconnect
      },
    )
    // The element's border box is set before the hook reads it.
    const offset = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'offsetWidth')
    const offsetHeight = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'offsetHeight')
    Object.defineProperty(HTMLElement.prototype, 'offsetWidth', { configurable: true, get: () => 320 })
    Object.defineProperty(HTMLElement.prototype, 'offsetHeight', { configurable: true, get: () => 200 })
    function Measured({ show }: { show: boolean }) {
      const [width, height, ref] = useElementSize()
      return (
        <>
          <output>{`${width}x${height}`}</output>
          {show && <div ref={ref} />}
        </>
      )
    }
    const { rerender } = render(<Measured show />)
    expect(screen.getByRole('status')).toHaveTextContent('320x200')
    act(() => report([{ contentRect: { width: 300, height: 180 } } as ResizeObserverEntry], {} as ResizeObserver))
    expect(screen.getByRole('status')).toHaveTextContent('300x180')
    rerender(<Measured show={false} />)
    expect(disconnect).toHaveBeenCalled()
    expect(screen.getByRole('status')).toHaveTextContent('300x180')
    Object.defineProperty(HTMLElement.prototype, 'offsetWidth', offset!)
    Object.defineProperty(HTMLElement.prototype, 'offsetHeight', offsetHeight!)
  })
})
