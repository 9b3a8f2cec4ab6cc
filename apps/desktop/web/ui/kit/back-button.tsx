import type { MouseEventHandler } from 'react'
import { ChevronLeftIcon } from 'lucide-react'
import { cn } from '../lib/cn'
import { focusRingClass } from './class-constants'

export interface BackButtonProps {
  onClick: MouseEventHandler<HTMLButtonElement>
  label: string
  className?: string
}

export function BackButton({ onClick, label, className }: BackButtonProps) {
  return (
    <button
      type="button"
      onClick={onClick}
      className={cn(
        'inline-flex h-5 sm:h-10 shrink-0 items-center gap-1 rounded-full border border-border bg-card px-1 xs:px-2 sm:px-3 text-sm font-medium hover:bg-accent transition-colors cursor-pointer',
        focusRingClass,
        className,
      )}
    >
      <ChevronLeftIcon className="size-4" aria-hidden="true" />
      {label}
    </button>
  )
}
