import { NotesPanel } from '../panels/NotesPanel'
import type { TileParts } from '../panels/SessionMosaic'
import type { TileContext } from './tileContext'

export function proNotesTile({ props, noteTakerMode, notes }: TileContext): TileParts {
  return {
    closable: !noteTakerMode,
    content: (
      <NotesPanel
        sessionId={`${props.session.sessionId}-ProNotes`}
        collaboration={props.collaboration}
        editable={noteTakerMode}
        onEditorReady={notes.onProNotesEditor}
        onOpenAltTextModalReady={notes.onAltTextOpener}
      />
    ),
  }
}
