import { useEffect, useMemo, useRef, useState } from 'react'
import * as Y from 'yjs'
import { connectDocument, type DocumentConnection } from './documentConnection'
import { chatDocumentName, type CaptionRole } from './roomLayout'

interface OpenChat {
  document: Y.Doc
  connection: DocumentConnection | null
}

export interface ChatDocumentsOptions {
  serverUrl: string | null
  sessionId: string
  /** The guests whose chats are open: each has one document, closed when it leaves the list. */
  guestIds: readonly string[]
  /** The captioner's token for one guest's chat, asked for at every connection. */
  tokenFor: (documentName: string) => Promise<string>
  role?: CaptionRole
  /** A change reconnects every chat (a guest renamed: its tokens carry the new name). */
  reconnectKey?: string
  enabled?: boolean
}

/** Guests' chats, one shared document each: every one for the captioner, its own for a guest. */
export function useChatDocuments({
  serverUrl,
  sessionId,
  guestIds,
  tokenFor,
  role = 'captioner',
  reconnectKey = '',
  enabled = true,
}: ChatDocumentsOptions): ReadonlyMap<string, Y.Doc> {
  const tokenRef = useRef(tokenFor)
  tokenRef.current = tokenFor
  // A new set of chats for a new server, session or connection; a chat whose connection ends
  // (`enabled` turned off) keeps its document, and what it holds stays readable.
  const open = useMemo(() => new Map<string, OpenChat>(), [serverUrl, sessionId, reconnectKey]) // eslint-disable-line react-hooks/exhaustive-deps
  const [documents, setDocuments] = useState<ReadonlyMap<string, Y.Doc>>(() => new Map())
  const wanted = guestIds.join('\n')

  useEffect(() => {
    const ids = new Set(wanted === '' ? [] : wanted.split('\n'))
    let changed = false
    for (const [id, chat] of open) {
      if (ids.has(id)) continue
      chat.connection?.release()
      chat.document.destroy()
      open.delete(id)
      changed = true
    }
    for (const id of ids) {
      if (open.has(id)) continue
      open.set(id, { document: new Y.Doc(), connection: null })
      changed = true
    }
    for (const [id, chat] of open) {
      if (serverUrl && enabled && !chat.connection) {
        const name = chatDocumentName(sessionId, id)
        chat.connection = connectDocument({
          url: serverUrl,
          name,
          document: chat.document,
          token: () => tokenRef.current(name),
          role,
        })
      } else if (!enabled && chat.connection) {
        chat.connection.release()
        chat.connection = null
      }
    }
    if (changed) setDocuments(new Map([...open].map(([id, chat]) => [id, chat.document])))
  }, [open, wanted, serverUrl, sessionId, enabled, role])

  useEffect(
    () => () => {
      for (const chat of open.values()) {
        chat.connection?.release()
        chat.document.destroy()
      }
      open.clear()
    },
    [open],
  )

  return documents
}
