/** Who the local user is to the other clients of a room: shown at their caret. */
export interface CollaborationUser {
  name?: string
  /** Any CSS colour; in practice a theme variable reference. */
  color?: string
}

/** The shared document a note editor joins. */
export interface CollaborationRoomOptions {
  /** WebSocket URL of the collaboration server. */
  serverUrl: string
  /** The room: the note's name without its kind (see `notesDocumentName`). */
  roomName: string
  /** Sent to the server when connecting; without it the editor asks the API server for one. */
  token?: string
  user?: CollaborationUser
}

/** What a host keeps of the page's collaboration settings. */
export interface CollaborationConfig {
  serverUrl: string
  userName: string
}

export type CollaborationStatus = 'connecting' | 'connected' | 'disconnected'
