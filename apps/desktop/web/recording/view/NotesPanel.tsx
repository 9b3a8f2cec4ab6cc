import { useTranslation } from 'react-i18next'
import { NoteEditor, roomOptionsFor } from '../../notes'
import type { CollaborationConfig } from './recordingViewProps'

export interface NotesPanelProps {
  localSessionId: string
  collaboration?: CollaborationConfig
}

// The personal notes of the recording, in the room named by its local session id; without a
// collaboration server they stay in the editor alone.
export function NotesPanel({ localSessionId, collaboration }: NotesPanelProps) {
  const { t } = useTranslation()
  return (
    <div className="h-full" data-panel="notes-editor" data-surface="personal-notes">
      <NoteEditor
        className="h-full"
        placeholder={t('recording.notesPlaceholder')}
        stickySimpleToolbar={false}
        collaboration={collaboration ? roomOptionsFor(collaboration, localSessionId) : undefined}
      />
    </div>
  )
}
