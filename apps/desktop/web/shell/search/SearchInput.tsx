import { SearchIcon } from 'lucide-react'
import { forwardRef, useImperativeHandle, useRef, useState, type FocusEvent, type KeyboardEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, Input } from '../../ui'
import { SearchHistoryList } from './SearchHistoryList'

export interface SearchInputProps {
  query: string
  onQueryChange: (text: string) => void
  searchHistory: string[]
  onRemoveSearch: (term: string) => void
  inputClassName?: string
  className?: string
  historyContainerId: string
}

/** A search box offering its recent terms while it is empty and focused. */
export const SearchInput = forwardRef<HTMLInputElement, SearchInputProps>(function SearchInput(
  { query, onQueryChange, searchHistory, onRemoveSearch, inputClassName, className, historyContainerId },
  ref,
) {
  const { t } = useTranslation()
  const inputRef = useRef<HTMLInputElement>(null)
  useImperativeHandle(ref, () => inputRef.current as HTMLInputElement)
  const [open, setOpen] = useState(false)
  // After a dismissal, the next focus coming in does not reopen the list.
  const skipNextOpen = useRef(false)
  const showList = open && query === '' && searchHistory.length > 0

  const onFocus = () => {
    if (skipNextOpen.current) {
      skipNextOpen.current = false
      return
    }
    setOpen(true)
  }
  const onBlur = (event: FocusEvent<HTMLDivElement>) => {
    const next = event.relatedTarget
    if (!(next instanceof Node) || !event.currentTarget.contains(next)) setOpen(false)
  }
  const dismiss = () => {
    skipNextOpen.current = true
    setOpen(false)
    inputRef.current?.focus()
  }
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (!showList) return
    if (event.key === 'ArrowDown') {
      event.preventDefault()
      document.getElementById(historyContainerId)?.querySelector<HTMLElement>('[data-item]')?.focus()
    } else if (event.key === 'Escape') {
      event.preventDefault()
      setOpen(false)
    }
  }

  return (
    <div className={cn('relative', className)} onFocus={onFocus} onBlur={onBlur}>
      <SearchIcon
        aria-hidden="true"
        className="pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2 text-muted-foreground"
      />
      <Input
        ref={inputRef}
        type="search"
        // A box that opens a list of choices is a combobox: only that role may say it is expanded.
        role="combobox"
        data-tour="search-input"
        placeholder={t('dashboard.searchPlaceholder')}
        aria-label={t('dashboard.searchAriaLabel')}
        aria-expanded={showList}
        aria-controls={showList ? historyContainerId : undefined}
        value={query}
        onChange={(event) => onQueryChange(event.target.value)}
        onKeyDown={onKeyDown}
        className={cn('pl-9', inputClassName)}
      />
      <div id={historyContainerId}>
        {showList && (
          <SearchHistoryList
            history={searchHistory}
            onSelect={onQueryChange}
            onRemove={onRemoveSearch}
            onDismiss={dismiss}
          />
        )}
      </div>
    </div>
  )
})
