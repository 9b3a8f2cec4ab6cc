import { ChevronLeft, ChevronRight } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue, cn, focusRingClass } from '../../../ui'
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
          <Select value={String(perPage)} onValueChange={(value) => onPerPageChange(Number(value))}>
            <SelectTrigger
              size="sm"
              className="w-auto gap-1.5 px-2 text-foreground"
              aria-label={t('dashboard.sessionsPerPage')}
            >
              <SelectValue />
            </SelectTrigger>
            <SelectContent position="popper" side="top">
              {perPageOptions.map((size) => (
                <SelectItem key={size} value={String(size)}>
                  {size}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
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
