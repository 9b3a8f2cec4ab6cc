import { useCallback, type FocusEvent, type KeyboardEvent, type RefObject } from 'react'

/** The inputs and buttons of a row, in document order. */
export function rowControls(element: HTMLElement, selector = 'input, button'): HTMLElement[] {
  return [...element.querySelectorAll<HTMLElement>(selector)]
}

export function setControlsTabIndex(controls: HTMLElement[], tabIndex: number): void {
  for (const control of controls) control.tabIndex = tabIndex
}

/**
 * The keyboard model of a focusable row: Enter opens, Space selects (only with
 * onToggleSelect), ArrowRight enters the row's controls, ArrowLeft or Escape leaves them.
 */
export function useRowKeyboardNav(
  rowRef: RefObject<HTMLElement | null>,
  onActivate: () => void,
  onToggleSelect?: () => void,
  controlSelector = 'input, button',
) {
  const onKeyDown = useCallback(
    (event: KeyboardEvent<HTMLElement>) => {
      const row = rowRef.current
      if (!row) return
      if (event.target === row) {
        if (event.key === 'Enter') {
          event.preventDefault()
          onActivate()
        } else if (event.key === ' ' && onToggleSelect) {
          event.preventDefault()
          onToggleSelect()
        } else if (event.key === 'ArrowRight') {
          event.preventDefault()
          const controls = rowControls(row, controlSelector)
          if (controls.length === 0) return
          setControlsTabIndex(controls, 0)
          controls[0]?.focus()
        }
        return
      }
      if (event.key === 'Escape' || event.key === 'ArrowLeft') {
        event.preventDefault()
        setControlsTabIndex(rowControls(row, controlSelector), -1)
        row.focus()
      }
    },
    [rowRef, onActivate, onToggleSelect, controlSelector],
  )

  const onFocus = useCallback(
    (event: FocusEvent<HTMLElement>) => {
      const row = rowRef.current
      if (row && event.target === row) setControlsTabIndex(rowControls(row, controlSelector), -1)
    },
    [rowRef, controlSelector],
  )

  return { onKeyDown, onFocus }
}
