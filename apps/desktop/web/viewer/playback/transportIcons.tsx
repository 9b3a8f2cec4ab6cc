// The transport's own icons: filled in the text colour on a 24 × 24 grid.
const iconProps = { viewBox: '0 0 24 24', fill: 'currentColor', 'aria-hidden': true, className: 'size-5' } as const

export const PlayGlyph = () => (
  <svg {...iconProps}>
    <path d="M8 5.5v13a1 1 0 0 0 1.5.86l10.5-6.5a1 1 0 0 0 0-1.72L9.5 4.64A1 1 0 0 0 8 5.5Z" />
  </svg>
)
export const PauseGlyph = () => (
  <svg {...iconProps}>
    <rect x="6" y="5" width="4" height="14" rx="1.5" />
    <rect x="14" y="5" width="4" height="14" rx="1.5" />
  </svg>
)
export const SkipBackGlyph = () => (
  <svg {...iconProps}>
    <path d="M11 6v12L3 12l8-6Zm10 0v12l-8-6 8-6Z" />
  </svg>
)
export const SkipForwardGlyph = () => (
  <svg {...iconProps}>
    <path d="M13 6v12l8-6-8-6ZM3 6v12l8-6-8-6Z" />
  </svg>
)
