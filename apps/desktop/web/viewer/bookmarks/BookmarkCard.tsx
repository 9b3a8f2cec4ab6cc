import { EllipsisIcon } from 'lucide-react'
import { useState, type KeyboardEvent } from 'react'
import { useTranslation } from 'react-i18next'
import type { Bookmark, BookmarkColour } from '../../core/records'
import {
  cn,
  focusRingClass,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../ui'
import { formatDateTime, useDateFormat } from '../../ui/lib/date-format'
import { formatDuration } from '../../ui/lib/duration'
import { bookmarkColourOptions, bookmarkColourToken } from '../../ui/presets/option-tables'

export interface BookmarkCardProps {
  bookmark: Bookmark
  transcriptText: string
  displayTimeMs: number
  readOnlyMode: boolean
  onSeek: (timeMs: number) => void
  onRemove: (bookmarkId: string) => void
  onUpdateColour: (bookmarkId: string, colour: BookmarkColour) => void
  onCopyText: (text: string) => void
  onAddToNotes?: (text: string) => void
}

const expandableLength = 40
const menuItem = cn('rounded px-2 py-1.5 text-left text-xs hover:bg-muted', focusRingClass)

export function BookmarkCard({
  bookmark,
  transcriptText,
  displayTimeMs,
  readOnlyMode,
  onSeek,
  onRemove,
  onUpdateColour,
  onCopyText,
  onAddToNotes,
}: BookmarkCardProps) {
  const { t } = useTranslation()
  const dateFormat = useDateFormat()
  const [expanded, setExpanded] = useState(false)
  const [menuOpen, setMenuOpen] = useState(false)
  const seek = () => onSeek(displayTimeMs)
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget || (event.key !== 'Enter' && event.key !== ' ')) return
    event.preventDefault()
    seek()
  }
  const act = (action: () => void) => () => {
    setMenuOpen(false)
    action()
  }
  const expandLabel = expanded ? t('common.showLess') : t('common.showMore')

  return (
    <div
      role="button"
      tabIndex={0}
      onClick={seek}
      onKeyDown={onKeyDown}
      data-testid="bookmark-card"
      data-bookmark-id={bookmark.id}
      className={cn(
        'flex flex-col gap-1.5 rounded-lg border border-border bg-card p-2.5 text-left hover:bg-muted/50',
        focusRingClass,
      )}
      style={{ borderLeft: `3px solid ${bookmarkColourToken(bookmark.colour)}` }}
    >
      <div className="flex items-center justify-between gap-2">
        <span className="rounded bg-muted px-1.5 py-0.5 font-mono text-xs font-bold tabular-nums">
          {formatDuration(displayTimeMs)}
        </span>
        <Popover open={menuOpen} onOpenChange={setMenuOpen}>
          <PopoverTrigger asChild>
            <button
              type="button"
              aria-label={t('session.bookmarkOptions')}
              onClick={(event) => event.stopPropagation()}
              onKeyDown={(event) => event.stopPropagation()}
              className={cn('flex size-7 items-center justify-center rounded-full hover:bg-muted', focusRingClass)}
            >
              <EllipsisIcon aria-hidden="true" className="size-4" />
            </button>
          </PopoverTrigger>
          <PopoverContent
            side="bottom"
            align="end"
            className="w-48 gap-1 p-1.5"
            onClick={(event) => event.stopPropagation()}
            onKeyDown={(event) => event.stopPropagation()}
          >
            {!readOnlyMode && (
              <>
                <div className="flex flex-wrap gap-1.5 p-1">
                  {bookmarkColourOptions.map((option) => (
                    <button
                      key={option.value}
                      type="button"
                      aria-label={option.label}
                      aria-pressed={bookmark.colour === option.value}
                      onClick={act(() => onUpdateColour(bookmark.id, option.value))}
                      className={cn(
                        'size-5 rounded-full',
                        bookmark.colour === option.value && 'ring-2 ring-foreground ring-offset-1',
                        focusRingClass,
                      )}
                      style={{ background: option.token }}
                    />
                  ))}
                </div>
                <hr className="border-border" />
              </>
            )}
            {transcriptText && (
              <button type="button" className={menuItem} onClick={act(() => onCopyText(transcriptText))}>
                {t('session.copyBookmarkText')}
              </button>
            )}
            {transcriptText && onAddToNotes && (
              <button type="button" className={menuItem} onClick={act(() => onAddToNotes(transcriptText))}>
                {t('session.addToNotes')}
              </button>
            )}
            {!readOnlyMode && (
              <button
                type="button"
                className={cn(menuItem, 'text-destructive')}
                onClick={act(() => onRemove(bookmark.id))}
              >
                {t('session.removeBookmark')}
              </button>
            )}
          </PopoverContent>
        </Popover>
      </div>
      {transcriptText && (
        <div className="flex items-start gap-1">
          <p className={cn('min-w-0 flex-1 text-sm', !expanded && 'truncate')} data-testid="bookmark-text">
            {transcriptText}
          </p>
          {transcriptText.length > expandableLength && (
            <Tooltip>
              <TooltipTrigger asChild>
                <button
                  type="button"
                  aria-label={expandLabel}
                  aria-expanded={expanded}
                  onClick={(event) => {
                    event.stopPropagation()
                    setExpanded(!expanded)
                  }}
                  onKeyDown={(event) => event.stopPropagation()}
                  className={cn('shrink-0 text-xs text-primary', focusRingClass)}
                >
                  {expandLabel}
                </button>
              </TooltipTrigger>
              <TooltipContent>{expandLabel}</TooltipContent>
            </Tooltip>
          )}
        </div>
      )}
      <span className="text-xs text-muted-foreground">{formatDateTime(bookmark.updatedAt, dateFormat)}</span>
    </div>
  )
}
