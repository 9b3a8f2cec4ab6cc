import type { ComponentProps } from 'react'
import { Toaster } from 'sonner'

// Per kind, the border (at 30 %) and the text take one colour.
const toastClassNames = {
  toast: 'group toast bg-background text-foreground border-border shadow-lg rounded-xl',
  description: 'text-muted-foreground',
  actionButton: 'bg-primary text-primary-foreground',
  cancelButton: 'bg-muted text-muted-foreground',
  closeButton: 'size-6',
  success: 'border-status-success/30 text-status-success',
  error: 'border-destructive/30 text-destructive',
  warning: 'border-status-warning/30 text-status-warning',
  info: 'border-primary/30 text-primary',
}

/** The one toaster of the window; every message goes through sonner's toast calls. */
export function AppToaster(props: ComponentProps<typeof Toaster>) {
  return <Toaster className="toaster group" toastOptions={{ classNames: toastClassNames }} {...props} />
}
