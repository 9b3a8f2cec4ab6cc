import { useEffect, useMemo, useRef, useState } from 'react'
import * as Y from 'yjs'
import { connectDocument, type DocumentConnection } from './documentConnection'
import { captionRoomName, type CaptionRole } from './roomLayout'

export interface CaptionRoomOptions {
  /** The collaboration server; none keeps the room in this page alone. */
  serverUrl: string | null
  sessionId: string
  role: CaptionRole
  /** The room's token, asked for at every connection. */
  token: () => Promise<string>
  /** False holds the connection back (until the page knows the caller may join). */
  enabled?: boolean
  /** A change reconnects (a guest renamed: its token carries the new name). */
  reconnectKey?: string
}

export interface CaptionRoom {
  /** The room's document; it exists also while not connected. */
  ydoc: Y.Doc
  isConnected: boolean
  /** The live connection, while there is one. */
  connection: DocumentConnection | null
}

/** One document per session id; one connection per server, session and document, remade when any changes. */
export function useCaptionRoom({
  serverUrl,
  sessionId,
  role,
  token,
  enabled = true,
  reconnectKey = '',
}: CaptionRoomOptions): CaptionRoom {
  const ydoc = useMemo(() => new Y.Doc(), [sessionId]) // eslint-disable-line react-hooks/exhaustive-deps
  const [isConnected, setConnected] = useState(false)
  const [connection, setConnection] = useState<DocumentConnection | null>(null)
  const tokenRef = useRef(token)
  tokenRef.current = token

  useEffect(() => () => ydoc.destroy(), [ydoc])

  useEffect(() => {
    if (!serverUrl || !enabled) return
    const opened = connectDocument({
      url: serverUrl,
      name: captionRoomName(sessionId),
      document: ydoc,
      token: () => tokenRef.current(),
      role,
      onConnectedChange: setConnected,
    })
    setConnection(opened)
    return () => {
      opened.release()
      setConnection(null)
      setConnected(false)
    }
  }, [serverUrl, sessionId, ydoc, role, enabled, reconnectKey])

  return { ydoc, isConnected, connection }
}
