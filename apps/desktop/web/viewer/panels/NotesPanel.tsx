import { memo } from 'react'
import type { Editor } from '@tiptap/react'
import { useTranslation } from 'react-i18next'
import { NoteEditor, roomOptionsFor, type CollaborationConfig } from '../../notes'

export interface NotesPanelProps {
  /** The note's document name. */
  sessionId: string
  collaboration?: CollaborationConfig
  onHtmlChange?: (html: string) => void
  onEditorReady?: (editor: Editor | null) => void
  onOpenAltTextModalReady?: (open: () => void) => void
  editable?: boolean
  emptyReadOnlyMessage?: string
}

/** One note of the session in its collaboration room; re-rendered only when its props change. */
export const NotesPanel = memo(function NotesPanel(props: NotesPanelProps) {
  const { t } = useTranslation()
  return (
    <section className="h-full" aria-label={t('session.notesPanelLabel')}>
      <NoteEditor
        className="h-full"
        placeholder={t('editor.placeholder')}
        collaboration={props.collaboration ? roomOptionsFor(props.collaboration, props.sessionId) : undefined}
        editable={props.editable ?? true}
        emptyReadOnlyMessage={props.emptyReadOnlyMessage}
        onUpdate={props.onHtmlChange ? (_json, html) => props.onHtmlChange?.(html) : undefined}
        onEditorReady={props.onEditorReady}
        onOpenAltTextModalReady={props.onOpenAltTextModalReady}
      />
    </section>
  )
})
