import type { RefObject } from 'react'
import type { Editor } from '@tiptap/react'
import type { TFunction } from 'i18next'
import type { SessionFeatures, SessionViewerProps } from '../frame/viewerProps'
import type { PanelLayout } from '../frame/usePanelLayout'
import type { Exports } from '../panels/useExports'
import type { MediaPlaybackController } from '../playback'
import type { useDeferredPlayback } from '../voices'

type DeferredPlayback = ReturnType<typeof useDeferredPlayback>

/** What the session viewer hands each panel's tile. */
export interface TileContext {
  props: SessionViewerProps
  features: SessionFeatures
  t: TFunction
  playback: MediaPlaybackController
  panels: PanelLayout
  exports: Exports
  noteTakerMode: boolean
  notesAvailable: boolean
  notes: {
    html: RefObject<string | null>
    onHtml: (html: string) => void
    onEditor: (editor: Editor | null) => void
    onProNotesEditor: (editor: Editor | null) => void
    onAltTextOpener: (open: () => void) => void
  }
  /** Resolves true once the notes, here or in their pop-out, applied the HTML. */
  insertWhenApplied: (html: string) => Promise<boolean>
  readAloud: (text: string, sourceLabel: string) => void
  startPlayback: DeferredPlayback['startPlayback']
  deferPlayback: DeferredPlayback['deferPlayback']
  onAddBookmark: () => void
  video: { captionTrackUrl: string | null; showCaptionOverlay: boolean; transcriptOpen: boolean }
}
