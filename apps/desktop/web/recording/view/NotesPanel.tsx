import type { Editor } from '@tiptap/core'
import { useRef } from 'react'
import { useTranslation } from 'react-i18next'
import { insertPlainText, NoteEditor, roomOptionsFor } from '../../notes'
import { SelectionToolbar } from '../../writing'
import type { CollaborationConfig, RecordingViewProps } from './recordingViewProps'

export interface NotesPanelProps extends Pick<
  RecordingViewProps,
  'onDefine' | 'onSimplify' | 'onRewrite' | 'onProofread'
> {
  localSessionId: string
  collaboration?: CollaborationConfig
}

// The personal notes of the recording, in the room named by its local session id; without a
// collaboration server they stay in the editor alone.
export function NotesPanel({
  localSessionId,
  collaboration,
  onDefine,
  onSimplify,
  onRewrite,
  onProofread,
}: NotesPanelProps) {
  const { t } = useTranslation()
  const containerRef = useRef<HTMLDivElement>(null)
  const editorRef = useRef<Editor | null>(null)
  return (
    <div ref={containerRef} className="h-full" data-panel="notes-editor" data-surface="personal-notes">
      <NoteEditor
        className="h-full"
        placeholder={t('recording.notesPlaceholder')}
        stickySimpleToolbar={false}
        onEditorReady={(editor) => {
          editorRef.current = editor
        }}
        collaboration={collaboration ? roomOptionsFor(collaboration, localSessionId) : undefined}
      />
      <SelectionToolbar
        containerRef={containerRef}
        readOnlyMode={false}
        onDefine={onDefine}
        onSimplify={onSimplify}
        onRewrite={onRewrite}
        onProofread={onProofread}
        onReplaceSelection={(text) => {
          if (editorRef.current) insertPlainText(editorRef.current, text)
        }}
      />
    </div>
  )
}
