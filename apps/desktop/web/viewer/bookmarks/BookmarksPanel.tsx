import { BookmarkIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import type { Bookmark, BookmarkColour } from '../../core/records'
import { Button, TooltipProvider } from '../../ui'
import type { TranscriptWord } from '../transcript/transcriptModel'
import { BookmarkCard } from './BookmarkCard'
import { findBookmarkExcerpt } from './bookmarkPlacement'

export interface BookmarksPanelProps {
  bookmarks: readonly Bookmark[]
  transcript: readonly TranscriptWord[]
  readOnlyMode: boolean
  onSeek: (timeMs: number) => void
  onRemove: (bookmarkId: string) => void
  onUpdateColour: (bookmarkId: string, colour: BookmarkColour) => void
  onAdd: () => void
  onAddToNotes?: (text: string) => void
}

export function BookmarksPanel({
  bookmarks,
  transcript,
  readOnlyMode,
  onSeek,
  onRemove,
  onUpdateColour,
  onAdd,
  onAddToNotes,
}: BookmarksPanelProps) {
  const { t } = useTranslation()
  const copy = (text: string) => {
    // The toast does not wait for the clipboard.
    void navigator.clipboard?.writeText(text).catch(() => {})
    toast.success(t('session.copiedToClipboard'))
  }
  return (
    <TooltipProvider>
      <section
        aria-label={t('session.bookmarksPanelLabel')}
        className="flex h-full min-h-0 flex-col overflow-y-auto p-3"
      >
        {bookmarks.length === 0 ? (
          <div className="flex flex-1 flex-col items-center justify-center gap-3 text-center text-sm text-muted-foreground">
            <BookmarkIcon aria-hidden="true" className="size-6" />
            <p>{readOnlyMode ? t('session.noBookmarksReadOnlyMode') : t('session.noBookmarks')}</p>
            {!readOnlyMode && (
              <Button variant="outline" size="sm" onClick={onAdd}>
                {t('session.addBookmark')}
              </Button>
            )}
          </div>
        ) : (
          <ul className="flex flex-col gap-2">
            {bookmarks.map((bookmark) => {
              const excerpt = findBookmarkExcerpt(transcript, bookmark.wordIndex)
              return (
                <li key={bookmark.id}>
                  <BookmarkCard
                    bookmark={bookmark}
                    transcriptText={excerpt?.text ?? ''}
                    displayTimeMs={excerpt?.displayTimeMs ?? bookmark.timestamp}
                    readOnlyMode={readOnlyMode}
                    onSeek={onSeek}
                    onRemove={onRemove}
                    onUpdateColour={onUpdateColour}
                    onCopyText={copy}
                    onAddToNotes={onAddToNotes}
                  />
                </li>
              )
            })}
          </ul>
        )}
      </section>
    </TooltipProvider>
  )
}
