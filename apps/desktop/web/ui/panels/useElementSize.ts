import { useCallback, useRef, useState, type RefObject } from 'react'

export type ElementSize = [
  width: number,
  height: number,
  ref: (element: HTMLElement | null) => void,
  element: RefObject<HTMLElement | null>,
]

/** The pixel size of the element given to the ref callback, following it as it changes. */
export function useElementSize(): ElementSize {
  const [size, setSizeState] = useState({ width: 0, height: 0 })
  const setSize = useCallback((width: number, height: number) => {
    setSizeState((old) => (old.width === width && old.height === height ? old : { width, height }))
  }, [])
  const elementRef = useRef<HTMLElement | null>(null)
  const observerRef = useRef<ResizeObserver | null>(null)

  const ref = useCallback(
    (element: HTMLElement | null) => {
      observerRef.current?.disconnect()
      observerRef.current = null
      // Gone: keep the last size, so a view being replaced does not collapse to nothing.
      if (element === null) return
      elementRef.current = element
      setSize(element.offsetWidth, element.offsetHeight)
      const observer = new ResizeObserver((entries) => {
        const rect = entries[0]?.contentRect
        if (rect) setSize(rect.width, rect.height)
      })
      observer.observe(element)
      observerRef.current = observer
    },
    [setSize],
  )

  return [size.width, size.height, ref, elementRef]
}
