import type { DragEvent } from 'react'
import type { Session } from '../../../core/records'
import type { NotesStatus } from '../../lists/notesStatus'

/** What a session row and a session card take; every callback gets the session's localId. */
export interface SessionItemProps {
  session: Session
  selected: boolean
  onSelectChange: (checked: boolean) => void
  onOpen: (id: string) => void
  onRename: (id: string) => void
  onCopyId: (id: string) => void
  onSupplementary: (id: string) => void
  onRequestProNotes: (id: string) => void
  onArchive?: (id: string) => void
  onMove?: (id: string) => void
  onRemoveFromFolder?: (id: string) => void
  onDragStart?: (event: DragEvent, id: string) => void
  noteStatus?: NotesStatus
  selectDisabled?: boolean
  isReadOnly?: boolean
  sharedBy?: string | null
}
