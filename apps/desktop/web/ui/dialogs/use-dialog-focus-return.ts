import { useCallback, useRef } from 'react'
import { focusMainContent } from '../lib/focus-main-content'

/**
 * Remembers what had focus when the dialog opened and gives focus back there on close;
 * when that element is gone, the main content takes it rather than the page body.
 */
export function useDialogFocusReturn(open: boolean): (event: Event) => void {
  const wasOpen = useRef(false)
  const remembered = useRef<HTMLElement | null>(null)

  // Read during the opening render, before the dialog moves focus into itself.
  if (open && !wasOpen.current) {
    const active = typeof document === 'undefined' ? null : document.activeElement
    remembered.current = active instanceof HTMLElement && active !== document.body ? active : null
  }
  wasOpen.current = open

  return useCallback((event: Event) => {
    const element = remembered.current
    remembered.current = null
    if (element && element.isConnected) {
      event.preventDefault()
      element.focus()
      return
    }
    if (focusMainContent()) event.preventDefault()
  }, [])
}
