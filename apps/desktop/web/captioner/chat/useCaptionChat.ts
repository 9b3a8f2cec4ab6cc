import { useCallback } from 'react'
import * as Y from 'yjs'
import {
  chatArray,
  newChatMessage,
  readChatMessages,
  type CaptionChatMessage,
  type CaptionRole,
} from '../room/roomLayout'
import { sameRecords, useDocumentValue } from '../room/useDocumentValue'

export interface CaptionChat {
  messages: CaptionChatMessage[]
  /** Trims the text; nothing is sent when nothing is left. */
  sendMessage: (text: string) => void
}

const noDocument = new Y.Doc()

export interface ChatSender {
  /** The guest's id, or the captioner's user id: the id its token carries. */
  id: string
  role: CaptionRole
  name: string
}

/** One guest's conversation with the captioner, from either side. */
export function useCaptionChat(chatDocument: Y.Doc | undefined, guestId: string, sender: ChatSender): CaptionChat {
  const document = chatDocument ?? noDocument
  const messages = useDocumentValue(document, () => readChatMessages(document, guestId), sameRecords, guestId)
  const { id, role, name } = sender
  const sendMessage = useCallback(
    (text: string) => {
      const trimmed = text.trim()
      // The server takes a message only under its writer's own id.
      if (trimmed === '' || !chatDocument || id === '') return
      chatArray(chatDocument, guestId).push([newChatMessage({ id, role, name }, trimmed)])
    },
    [chatDocument, guestId, id, role, name],
  )
  return { messages, sendMessage }
}

/** The number of messages in each guest's chat. */
export function useChatMessageCounts(
  chats: ReadonlyMap<string, Y.Doc>,
  guestIds: readonly string[],
): Map<string, number> {
  const read = () =>
    new Map(guestIds.map((id) => [id, chats.get(id) ? chatArray(chats.get(id) as Y.Doc, id).length : 0]))
  return useDocumentValue(
    chats,
    read,
    (a, b) => a.size === b.size && [...a].every(([id, n]) => b.get(id) === n),
    guestIds.join('\n'),
  )
}

/** The last message of a guest's chat, or null. */
export function lastChatMessage(chatDocument: Y.Doc | undefined, guestId: string): CaptionChatMessage | null {
  if (!chatDocument) return null
  return readChatMessages(chatDocument, guestId).at(-1) ?? null
}
