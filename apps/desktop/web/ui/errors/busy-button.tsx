import type { MouseEventHandler } from 'react'
import { DownloadIcon, LoaderCircleIcon } from 'lucide-react'
import { cn } from '../lib/cn'
import { focusRingClass } from '../kit/class-constants'

export interface BusyButtonProps {
  label: string
  busyLabel: string
  busy: boolean
  disabled?: boolean
  onClick?: MouseEventHandler<HTMLButtonElement>
  className?: string
}

// Never disables itself: the menu passes `disabled` while any of its actions runs.
export function BusyButton({ label, busyLabel, busy, disabled, onClick, className }: BusyButtonProps) {
  return (
    <button
      type="button"
      aria-busy={busy}
      disabled={disabled}
      onClick={onClick}
      className={cn(
        'flex items-center gap-2 text-sm hover:bg-accent transition-colors cursor-pointer disabled:opacity-50 disabled:cursor-not-allowed disabled:hover:bg-transparent',
        className,
        focusRingClass,
      )}
    >
      {busy ? (
        <LoaderCircleIcon className="h-4 w-4 text-primary shrink-0 animate-spin" aria-hidden="true" />
      ) : (
        <DownloadIcon className="h-4 w-4 text-primary shrink-0" aria-hidden="true" />
      )}
      {busy ? busyLabel : label}
    </button>
  )
}
