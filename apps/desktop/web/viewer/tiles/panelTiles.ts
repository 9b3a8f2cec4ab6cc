import type { ViewerPanelId } from '../layout/savedLayout'
import type { TileParts } from '../panels/SessionMosaic'
import { aiNotesTile } from './aiNotesTile'
import { assistantTile } from './assistantTile'
import { bookmarksTile } from './bookmarksTile'
import { documentTile } from './documentTile'
import { notesTile } from './notesTile'
import { proNotesTile } from './proNotesTile'
import { quizTile } from './quizTile'
import type { TileContext } from './tileContext'
import { transcriptTile } from './transcriptTile'
import { videoTile } from './videoTile'

/** Each panel's tile on the mosaic: its header controls and its content. */
export const panelTiles: Record<ViewerPanelId, (context: TileContext) => TileParts> = {
  transcript: transcriptTile,
  notes: notesTile,
  proNotes: proNotesTile,
  aiNotes: aiNotesTile,
  bookmarks: bookmarksTile,
  document: documentTile,
  assistant: assistantTile,
  quiz: quizTile,
  video: videoTile,
}
