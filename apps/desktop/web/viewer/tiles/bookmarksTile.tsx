import { toast } from 'sonner'
import { paragraphHtml } from '../../writing'
import { BookmarksPanel } from '../bookmarks'
import type { TileParts } from '../panels/SessionMosaic'
import type { TileContext } from './tileContext'

export function bookmarksTile(context: TileContext): TileParts {
  const { props, t, playback, notesAvailable, insertWhenApplied, onAddBookmark } = context
  const { bookmarks, session, readOnlyMode } = props
  return {
    content: (
      <BookmarksPanel
        bookmarks={bookmarks.items}
        transcript={session.transcript}
        readOnlyMode={readOnlyMode}
        onSeek={playback.handleSeek}
        onRemove={(id) => void bookmarks.onDelete(id)}
        onUpdateColour={(id, colour) => void bookmarks.onUpdateColour(id, colour)}
        onAdd={onAddBookmark}
        onAddToNotes={
          notesAvailable
            ? (text) =>
                void insertWhenApplied(paragraphHtml(text)).then(
                  (applied) => applied && toast.success(t('session.addedToNotes')),
                )
            : undefined
        }
      />
    ),
  }
}
