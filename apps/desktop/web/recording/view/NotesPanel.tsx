import type { CollaborationConfig } from './recordingViewProps'

export interface NotesPanelProps {
  localSessionId: string
  collaboration?: CollaborationConfig
}

// The personal notes of the recording, in the room named by its local session id.
export function NotesPanel(_props: NotesPanelProps) {
  return <div className="h-full" data-seam="notes-editor" />
}
