import { Volume2Icon } from 'lucide-react'
import { NotesPanel } from '../panels/NotesPanel'
import type { TileParts } from '../panels/SessionMosaic'
import { NotesDownloadMenu } from '../panels/TileControls'
import type { TileContext } from './tileContext'

/** The text of a note's HTML, as it reads. */
function plainTextOf(html: string): string {
  return new DOMParser().parseFromString(html, 'text/html').body.textContent ?? ''
}

export function notesTile({ props, features, t, notes, exports, readAloud }: TileContext): TileParts {
  const { session } = props
  return {
    controls: (
      <>
        {features.onReadAloud && (
          <button
            type="button"
            className="inline-flex h-7 items-center gap-1 rounded-md px-2 text-xs hover:bg-accent"
            onClick={() => readAloud(plainTextOf(notes.html.current ?? ''), t('session.readingNotes'))}
          >
            <Volume2Icon className="size-3.5" aria-hidden="true" />
            {t('session.readAloud')}
          </button>
        )}
        <NotesDownloadMenu getNotesHtml={() => notes.html.current} title={session.title} exports={exports} />
      </>
    ),
    content: (
      <NotesPanel
        sessionId={session.sharedSessionId ?? session.sessionId}
        collaboration={props.collaboration}
        onHtmlChange={notes.onHtml}
        onEditorReady={notes.onEditor}
      />
    ),
  }
}
