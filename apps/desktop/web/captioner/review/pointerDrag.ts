import { useCallback, useEffect, useRef } from 'react'

export const clamp01 = (value: number): number => Math.min(1, Math.max(0, value))

/** Where a pointer lies along a box, 0 at its start and 1 at its end, clamped. */
export function fractionAlong(position: number, start: number, length: number): number {
  return length > 0 ? clamp01((position - start) / length) : 0
}

/**
 * A press that goes on following the pointer anywhere in the window until the button is let
 * go. A new press ends the one before; leaving the page ends any still running.
 */
export function usePointerDrag() {
  const stop = useRef<(() => void) | null>(null)
  const end = useCallback(() => {
    stop.current?.()
    stop.current = null
  }, [])
  useEffect(() => end, [end])
  const begin = useCallback(
    (onMove: (event: PointerEvent) => void, onEnd?: () => void) => {
      end()
      const up = () => {
        end()
        onEnd?.()
      }
      window.addEventListener('pointermove', onMove)
      window.addEventListener('pointerup', up)
      stop.current = () => {
        window.removeEventListener('pointermove', onMove)
        window.removeEventListener('pointerup', up)
      }
    },
    [end],
  )
  return begin
}
