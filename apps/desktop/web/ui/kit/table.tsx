import type { ComponentProps } from 'react'
import { cn } from '../lib/cn'

// The caller's class styles the table itself, never the scrolling container.
export function Table({ className, ...props }: ComponentProps<'table'>) {
  return (
    <div data-slot="table-container" className="relative w-full overflow-x-auto">
      <table {...props} data-slot="table" className={cn('w-full caption-bottom text-xs', className)} />
    </div>
  )
}

export function TableHeader({ className, ...props }: ComponentProps<'thead'>) {
  return <thead {...props} data-slot="table-header" className={cn('[&_tr]:border-b', className)} />
}

export function TableBody({ className, ...props }: ComponentProps<'tbody'>) {
  return <tbody {...props} data-slot="table-body" className={cn('[&_tr:last-child]:border-0', className)} />
}

export function TableRow({ className, ...props }: ComponentProps<'tr'>) {
  return (
    <tr
      {...props}
      data-slot="table-row"
      className={cn(
        'border-b transition-colors hover:bg-muted/50 has-aria-expanded:bg-muted/50 data-[state=selected]:bg-muted',
        className,
      )}
    />
  )
}

export function TableHead({ className, ...props }: ComponentProps<'th'>) {
  return (
    <th
      {...props}
      data-slot="table-head"
      className={cn(
        'h-10 px-1 md:px-2 text-left align-middle text-sm font-bold whitespace-nowrap text-foreground [&:has([role=checkbox])]:pr-0',
        className,
      )}
    />
  )
}

export function TableCell({ className, ...props }: ComponentProps<'td'>) {
  return (
    <td
      {...props}
      data-slot="table-cell"
      className={cn(
        'px-1 py-0.5 sm:p-1 md:p-2 align-middle whitespace-nowrap [&:has([role=checkbox])]:pr-0',
        className,
      )}
    />
  )
}
