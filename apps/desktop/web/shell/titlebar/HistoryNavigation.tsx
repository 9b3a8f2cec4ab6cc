import { ArrowLeftIcon, ArrowRightIcon, CheckIcon, ChevronDownIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import {
  cn,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuTrigger,
} from '../../ui'
import { titleBarButton } from './titleBarClasses'

export interface HistoryNavigationProps {
  canGoBack: boolean
  canGoForward: boolean
  entries: { label: string }[]
  currentIndex: number
  onBack: () => void
  onForward: () => void
  onJumpTo: (index: number) => void
}

/** Back, forward and the list of pages visited in this window. */
export function HistoryNavigation({
  canGoBack,
  canGoForward,
  entries,
  currentIndex,
  onBack,
  onForward,
  onJumpTo,
}: HistoryNavigationProps) {
  const { t } = useTranslation()
  const newestFirst = entries.map((entry, index) => ({ ...entry, index })).reverse()
  return (
    <div className="flex items-center gap-0.5">
      <button
        type="button"
        aria-label={t('titleBar.back')}
        disabled={!canGoBack}
        onClick={onBack}
        className={cn(titleBarButton, 'size-8')}
      >
        <ArrowLeftIcon aria-hidden="true" className="size-4" />
      </button>
      <button
        type="button"
        aria-label={t('titleBar.forward')}
        disabled={!canGoForward}
        onClick={onForward}
        className={cn(titleBarButton, 'size-8')}
      >
        <ArrowRightIcon aria-hidden="true" className="size-4" />
      </button>
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <button
            type="button"
            aria-label={t('titleBar.history')}
            disabled={entries.length === 0}
            className={cn(titleBarButton, 'h-8 w-6')}
          >
            <ChevronDownIcon aria-hidden="true" className="size-3.5" />
          </button>
        </DropdownMenuTrigger>
        <DropdownMenuContent className="w-60">
          <DropdownMenuLabel>{t('titleBar.recentlyVisited')}</DropdownMenuLabel>
          {newestFirst.map(({ label, index }) => {
            const current = index === currentIndex
            return (
              <DropdownMenuItem
                key={index}
                aria-current={current ? 'page' : undefined}
                onSelect={() => onJumpTo(index)}
                className={cn(current && 'font-semibold')}
              >
                <CheckIcon aria-hidden="true" className={cn('size-4 shrink-0', !current && 'invisible')} />
                <span className="truncate">{label}</span>
              </DropdownMenuItem>
            )
          })}
        </DropdownMenuContent>
      </DropdownMenu>
    </div>
  )
}
