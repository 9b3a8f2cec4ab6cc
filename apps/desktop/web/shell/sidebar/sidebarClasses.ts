// The sidebar's own focus ring, for keyboard focus only.
export const sidebarFocusRing =
  'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-sidebar-ring focus-visible:ring-offset-1 focus-visible:ring-offset-sidebar'

export const sidebarItemClass =
  'relative flex w-full items-center gap-3 rounded-lg px-3 py-2 text-left text-sm font-medium text-sidebar-foreground transition-colors hover:bg-sidebar-accent hover:text-sidebar-accent-foreground'

export const tooltipSide = { side: 'right', sideOffset: 8 } as const
