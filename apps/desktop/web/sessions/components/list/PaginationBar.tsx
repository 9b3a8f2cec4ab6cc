import { ChevronDown, ChevronLeft, ChevronRight } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass } from '../../../ui'
import { perPageOptions } from '../../lists/paging'

export interface PaginationBarProps {
  page: number
  totalPages: number
  totalCount: number
  perPage: number
  onPageChange: (page: number) => void
  onPerPageChange: (perPage: number) => void
  showTotal?: boolean
}

const pageButtonClass = cn(
  'inline-flex h-7 w-7 items-center justify-center rounded-md hover:bg-accent disabled:cursor-not-allowed disabled:opacity-40',
  focusRingClass,
)

/** The pager under a list; it computes nothing: the list decides what a new page size does. */
export function PaginationBar({
  page,
  totalPages,
  totalCount,
  perPage,
  onPageChange,
  onPerPageChange,
  showTotal = true,
}: PaginationBarProps) {
  const { t } = useTranslation()
  return (
    <div className="flex items-center justify-between text-sm text-muted-foreground">
      {showTotal ? <span>{t('dashboard.total', { count: totalCount })}</span> : <span />}
      <div className="flex items-center gap-3">
        <div className="flex items-center gap-2">
          <span>{t('dashboard.show')}</span>
          <span className="relative inline-flex items-center">
            <select
              className={cn('appearance-none rounded-md border bg-card py-1 pr-7 pl-2 text-foreground', focusRingClass)}
              value={perPage}
              aria-label={t('dashboard.sessionsPerPage')}
              onChange={(event) => onPerPageChange(Number(event.target.value))}
            >
              {perPageOptions.map((size) => (
                <option key={size} value={size}>
                  {size}
                </option>
              ))}
            </select>
            <ChevronDown className="pointer-events-none absolute right-2 h-3.5 w-3.5 opacity-60" aria-hidden="true" />
          </span>
          <span>{t('dashboard.perPage')}</span>
        </div>
        {totalPages > 1 && (
          <div className="flex items-center gap-1">
            <button
              type="button"
              className={pageButtonClass}
              aria-label={t('dashboard.previousPage')}
              disabled={page <= 1}
              onClick={() => onPageChange(page - 1)}
            >
              <ChevronLeft className="h-4 w-4" aria-hidden="true" />
            </button>
            <span>{t('dashboard.page', { page, total: totalPages })}</span>
            <button
              type="button"
              className={pageButtonClass}
              aria-label={t('dashboard.nextPage')}
              disabled={page >= totalPages}
              onClick={() => onPageChange(page + 1)}
            >
              <ChevronRight className="h-4 w-4" aria-hidden="true" />
            </button>
          </div>
        )}
      </div>
    </div>
  )
}
