import type { ComponentProps } from 'react'
import { useTranslation } from 'react-i18next'
import { cn } from '../../../ui'

export function Skeleton({ className, ...props }: ComponentProps<'div'>) {
  return <div data-slot="skeleton" className={cn('bg-accent animate-pulse rounded-md', className)} {...props} />
}

/** The placeholder of a list while it loads. */
export function TableSkeleton({ rows }: { rows: number }) {
  const { t } = useTranslation()
  return (
    <div role="status" aria-label={t('common.loading')} className="flex flex-col gap-2">
      <div aria-hidden="true" className="flex h-10 items-center justify-between px-5">
        <Skeleton className="h-3 w-24" />
        <div className="flex gap-14">
          <Skeleton className="h-3 w-20" />
          <Skeleton className="h-3 w-20" />
          <Skeleton className="h-3 w-20" />
        </div>
      </div>
      {Array.from({ length: rows }, (_, index) => (
        <div key={index} aria-hidden="true" className="flex items-center gap-4 rounded-xl bg-card p-5">
          <Skeleton className="h-11 w-11 shrink-0" />
          <div className="flex flex-1 flex-col gap-2">
            <Skeleton className="h-4 w-2/5 max-w-64" />
            <Skeleton className="h-3 w-24" />
          </div>
          <Skeleton className="hidden h-6 w-24 rounded-full sm:block" />
          <Skeleton className="hidden h-4 w-28 md:block" />
          <Skeleton className="h-7 w-7" />
        </div>
      ))}
    </div>
  )
}
