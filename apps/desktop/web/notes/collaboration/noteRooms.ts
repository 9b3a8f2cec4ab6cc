import type { CollaborationConfig, CollaborationRoomOptions } from './roomOptions'

const notesKind = 'notes:'

/** The document's name on the collaboration server: the room with its kind, so no note is ever a caption room. */
export function notesDocumentName(roomName: string): string {
  return notesKind + roomName
}

/**
 * Personal notes: the session's owner keeps the room named by the session; everyone else
 * (a shared session's viewers, a note-taker) writes their own, named by the session and their id.
 */
export function personalNotesRoom(sessionId: string, ownerId: string, userId: string | null): string {
  return userId !== null && userId !== ownerId ? `${sessionId}-${userId}` : sessionId
}

export function proNotesRoom(sessionId: string): string {
  return `${sessionId}-ProNotes`
}

export function aiNotesRoom(sessionId: string): string {
  return `${sessionId}.aiNotes`
}

/**
 * The room options a host passes to the editor, from the page's collaboration settings; the
 * collaboration server gives the name and caret colour that others see.
 */
export function roomOptionsFor(config: CollaborationConfig, roomName: string): CollaborationRoomOptions {
  return {
    serverUrl: config.serverUrl,
    roomName,
    user: { name: config.userName },
  }
}
