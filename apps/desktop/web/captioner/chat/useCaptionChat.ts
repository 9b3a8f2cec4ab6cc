import { useCallback } from 'react'
import * as Y from 'yjs'
import { chatArray, readChatMessages, type CaptionChatMessage, type CaptionRole } from '../room/roomLayout'
import { sameRecords, useDocumentValue } from '../room/useDocumentValue'

export interface CaptionChat {
  messages: CaptionChatMessage[]
  /** Trims the text; nothing is sent when nothing is left. */
  sendMessage: (text: string) => void
}

const noDocument = new Y.Doc()

/** One guest's conversation with the captioner, from either side. */
export function useCaptionChat(
  chatDocument: Y.Doc | undefined,
  guestId: string,
  senderRole: CaptionRole,
  senderName: string,
): CaptionChat {
  const document = chatDocument ?? noDocument
  const messages = useDocumentValue(document, () => readChatMessages(document, guestId), sameRecords, guestId)
  const sendMessage = useCallback(
    (text: string) => {
      const trimmed = text.trim()
      if (trimmed === '' || !chatDocument) return
      const message: CaptionChatMessage = {
        id: crypto.randomUUID(),
        senderRole,
        senderName,
        text: trimmed,
        timestamp: Date.now(),
      }
      chatArray(chatDocument, guestId).push([message])
    },
    [chatDocument, guestId, senderRole, senderName],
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
