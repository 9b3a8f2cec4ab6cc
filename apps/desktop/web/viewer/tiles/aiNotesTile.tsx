import { NotesPanel } from '../panels/NotesPanel'
import type { TileParts } from '../panels/SessionMosaic'
import type { TileContext } from './tileContext'

export function aiNotesTile({ props, t }: TileContext): TileParts {
  return {
    content: (
      <NotesPanel
        sessionId={`${props.session.sessionId}.aiNotes`}
        collaboration={props.collaboration}
        editable={false}
        emptyReadOnlyMessage={t('session.aiNotesEmpty')}
      />
    ),
  }
}
