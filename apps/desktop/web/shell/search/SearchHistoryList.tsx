import { HistoryIcon, XIcon } from 'lucide-react'
import { useEffect, useRef, type KeyboardEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { cn } from '../../ui'

export interface SearchHistoryListProps {
  history: string[]
  onSelect: (term: string) => void
  onRemove: (term: string) => void
  onDismiss: () => void
}

// Pressing on a row must not take focus from the text input.
const keepFocus = (event: { preventDefault: () => void }) => event.preventDefault()

/** Recent search terms under a search box, walked with the arrow keys. */
export function SearchHistoryList({ history, onSelect, onRemove, onDismiss }: SearchHistoryListProps) {
  const { t } = useTranslation()
  const listRef = useRef<HTMLDivElement>(null)
  // After a removal, the row to focus once the shorter list is drawn.
  const focusAfterRemoval = useRef<number | null>(null)

  const termButton = (row: number) => listRef.current?.querySelectorAll<HTMLElement>('[data-item]')[row]
  const removeButton = (row: number) => listRef.current?.querySelectorAll<HTMLElement>('[data-remove]')[row]

  useEffect(() => {
    const row = focusAfterRemoval.current
    if (row === null) return
    focusAfterRemoval.current = null
    termButton(row)?.focus()
  }, [history])

  if (history.length === 0) return null

  const remove = (row: number) => {
    const term = history[row]
    if (term === undefined) return
    const left = history.length - 1
    if (left === 0) {
      onRemove(term)
      onDismiss()
      return
    }
    focusAfterRemoval.current = row < left ? row : row - 1
    onRemove(term)
  }

  const onTermKey = (row: number) => (event: KeyboardEvent) => {
    const handled: Record<string, () => void> = {
      ArrowDown: () => termButton(row + 1)?.focus(),
      ArrowUp: () => (row === 0 ? onDismiss() : termButton(row - 1)?.focus()),
      ArrowRight: () => removeButton(row)?.focus(),
      Delete: () => remove(row),
      Backspace: () => remove(row),
      Escape: onDismiss,
    }
    const action = handled[event.key]
    if (!action) return
    event.preventDefault()
    action()
  }

  const onRemoveKey = (row: number) => (event: KeyboardEvent) => {
    const handled: Record<string, () => void> = {
      ArrowLeft: () => termButton(row)?.focus(),
      ArrowDown: () => termButton(row + 1)?.focus(),
      ArrowUp: () => termButton(Math.max(0, row - 1))?.focus(),
      Escape: onDismiss,
      Enter: () => remove(row),
      ' ': () => remove(row),
    }
    const action = handled[event.key]
    if (!action) return
    event.preventDefault()
    action()
  }

  return (
    <div
      ref={listRef}
      role="listbox"
      aria-label={t('search.previousSearches')}
      className="absolute inset-x-0 top-full z-50 mt-1 rounded-lg border border-border bg-popover p-1 text-popover-foreground shadow-md"
    >
      <div aria-hidden="true" className="px-2 pt-1 pb-1.5 text-xs font-semibold text-muted-foreground">
        {t('search.previousSearches')}
      </div>
      {history.map((term, row) => (
        <div key={term} className="flex items-center gap-1 rounded-md hover:bg-accent">
          <button
            type="button"
            role="option"
            aria-selected={false}
            aria-keyshortcuts="Delete"
            data-item
            tabIndex={-1}
            onMouseDown={keepFocus}
            onClick={() => {
              onSelect(term)
              onDismiss()
            }}
            onKeyDown={onTermKey(row)}
            className={cn(
              'flex min-w-0 flex-1 items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm outline-hidden focus-visible:bg-accent',
            )}
          >
            <HistoryIcon aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
            <span className="truncate">{term}</span>
          </button>
          <button
            type="button"
            data-remove
            tabIndex={-1}
            aria-label={t('search.removeFromHistory', { term })}
            onMouseDown={keepFocus}
            onClick={() => remove(row)}
            onKeyDown={onRemoveKey(row)}
            className="rounded-md p-1.5 text-muted-foreground outline-hidden hover:text-foreground focus-visible:bg-accent"
          >
            <XIcon aria-hidden="true" className="size-3.5" />
          </button>
        </div>
      ))}
    </div>
  )
}
