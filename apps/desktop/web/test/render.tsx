import { render } from '@testing-library/react'
import type { ReactElement } from 'react'
import { TooltipProvider } from '../ui'

// jsdom lacks what the Radix checkbox and select measure and capture with, and media queries.
export function installLayoutStubs(): void {
  if (typeof window.matchMedia !== 'function') {
    window.matchMedia = (query: string) =>
      ({
        matches: false,
        media: query,
        onchange: null,
        addEventListener: () => {},
        removeEventListener: () => {},
        addListener: () => {},
        removeListener: () => {},
        dispatchEvent: () => false,
      }) as MediaQueryList
  }
  if (typeof globalThis.ResizeObserver === 'undefined') {
    globalThis.ResizeObserver = class {
      observe() {}
      unobserve() {}
      disconnect() {}
    } as unknown as typeof ResizeObserver
  }
  const element = Element.prototype as unknown as Record<string, unknown>
  element.hasPointerCapture ??= () => false
  element.releasePointerCapture ??= () => {}
  element.setPointerCapture ??= () => {}
  element.scrollIntoView ??= () => {}
}

export function renderWithProviders(element: ReactElement) {
  installLayoutStubs()
  return render(<TooltipProvider>{element}</TooltipProvider>)
}
