import { useEffect, useMemo, useState } from 'react'
import { HocuspocusProvider, type WebSocketStatus } from '@hocuspocus/provider'
import { IndexeddbPersistence } from 'y-indexeddb'
import * as Y from 'yjs'
import { createLogger } from '../../core/logger'
import { connectionToken } from './connectionToken'
import { deviceCopyName } from './deviceCopies'
import { notesDocumentName } from './noteRooms'
import type { CollaborationRoomOptions, CollaborationStatus } from './roomOptions'

const log = createLogger('NoteEditor')

/** After a refusal the token is asked for again, later each time, up to this. */
export const authRetryMaxDelayMs = 30_000
const authRetryFirstDelayMs = 1_000

export interface CollaborationRoom {
  document: Y.Doc | null
  provider: HocuspocusProvider | null
  status: CollaborationStatus
  /** The first synchronisation with the current room has completed. */
  synced: boolean
  /** The server admitted this client to read only. */
  readOnly: boolean
}

interface ConnectionState {
  provider: HocuspocusProvider | null
  socket: CollaborationStatus
  authenticated: boolean
  refused: boolean
  synced: boolean
  readOnly: boolean
}

const idle: ConnectionState = {
  provider: null,
  socket: 'disconnected',
  authenticated: false,
  refused: false,
  synced: false,
  readOnly: false,
}

/** What the toolbar shows: connected only once the server has admitted us, offline once it refused. */
export function displayedStatus(
  state: Pick<ConnectionState, 'socket' | 'authenticated' | 'refused'>,
): CollaborationStatus {
  if (state.refused) return 'disconnected'
  if (state.socket === 'connected' && !state.authenticated) return 'connecting'
  return state.socket
}

/**
 * One shared document per room name and one provider per room, server and document.
 * Edits made while offline or refused stay in the document, and in its copy on the device
 * so closing the window loses none, and are exchanged once the provider is admitted again.
 */
export function useCollaborationRoom(room: CollaborationRoomOptions | undefined): CollaborationRoom {
  const roomName = room?.roomName
  const serverUrl = room?.serverUrl
  const roomToken = room?.token
  const document = useMemo(() => (roomName === undefined ? null : new Y.Doc()), [roomName])
  const [state, setState] = useState<ConnectionState>(idle)

  useEffect(() => {
    if (!document || roomName === undefined || serverUrl === undefined) return
    // A page without storage (a test DOM) keeps its edits in memory alone.
    const deviceCopy =
      typeof indexedDB === 'undefined'
        ? null
        : new IndexeddbPersistence(deviceCopyName(notesDocumentName(roomName)), document)
    return () => void deviceCopy?.destroy()
  }, [document, roomName, serverUrl])

  useEffect(() => {
    if (!document || roomName === undefined || serverUrl === undefined) return
    const name = notesDocumentName(roomName)
    let retryTimer: ReturnType<typeof setTimeout> | undefined
    let retries = 0
    const update = (change: Partial<ConnectionState>) => setState((current) => ({ ...current, ...change }))

    const provider = new HocuspocusProvider({
      url: serverUrl,
      name,
      document,
      token: connectionToken(name, roomToken),
      onStatus: ({ status }: { status: WebSocketStatus }) => {
        clearTimeout(retryTimer)
        update({ socket: status as CollaborationStatus, authenticated: false, refused: false })
      },
      onAuthenticated: ({ scope }) => {
        retries = 0
        update({ authenticated: true, refused: false, readOnly: scope === 'readonly' })
      },
      onSynced: () => update({ synced: true }),
      onAuthenticationFailed: ({ reason }) => {
        log.warn(`Auth failed for room "${roomName}": ${reason}`)
        update({ authenticated: false, refused: true })
        const delay = Math.min(authRetryFirstDelayMs * 2 ** retries, authRetryMaxDelayMs)
        retries += 1
        clearTimeout(retryTimer)
        retryTimer = setTimeout(() => {
          // A closed socket reconnects by itself and sends a fresh token then.
          if (provider.configuration.websocketProvider.status !== 'connected') return
          void provider.sendToken().then(() => provider.startSync())
        }, delay)
      },
    })
    setState({ ...idle, provider })
    return () => {
      clearTimeout(retryTimer)
      provider.destroy()
      setState(idle)
    }
  }, [document, roomName, serverUrl, roomToken])

  return {
    document,
    provider: state.provider,
    status: displayedStatus(state),
    synced: state.synced,
    readOnly: state.readOnly,
  }
}
