// Complements of the stylesheet's `sm` (641px) and `xs` (451px) breakpoints.
export const narrowQuery = '(max-width: 640px)'
export const extraSmallQuery = '(max-width: 450px)'

export interface ViewportFlags {
  isNarrow: boolean
  isExtraSmall: boolean
}

export function getViewportFlags(): ViewportFlags {
  if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') {
    return { isNarrow: false, isExtraSmall: false }
  }
  return {
    isNarrow: window.matchMedia(narrowQuery).matches,
    isExtraSmall: window.matchMedia(extraSmallQuery).matches,
  }
}
