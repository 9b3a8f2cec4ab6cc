import { z } from 'zod'
import type * as Y from 'yjs'

// The caption room of a live session and the chats of its guests, as every caption page
// reads them. Names carry their kind, so a caption room is never a notes document.

export const captionRoomName = (sessionId: string): string => `caption:${sessionId}`

/** One guest's conversation with the captioner: a document of its own. */
export const chatDocumentName = (sessionId: string, guestId: string): string => `chat:${sessionId}:${guestId}`

/** The array inside a chat document that holds its messages. */
export const chatArrayName = (guestId: string): string => `chat:${guestId}`

export const transcriptField = 'default'
export const sessionMetaMap = 'sessionMeta'
export const guestRegistryMap = 'guestRegistry'
export const chatRegistryMap = 'chatRegistry'

export type CaptionRole = 'captioner' | 'guest'

export const GuestEntry = z.object({ name: z.string(), joinedAt: z.number() })
export type GuestEntry = z.infer<typeof GuestEntry>

export const ChatChannelEntry = z.object({ name: z.string(), firstMessageAt: z.number() })
export type ChatChannelEntry = z.infer<typeof ChatChannelEntry>

/** A chat message as it is written: the collaboration server takes only its writer's own id and role. */
export const StoredChatMessage = z.object({
  id: z.string(),
  // Absent in messages written before it existed.
  senderId: z.string().min(1).optional(),
  senderRole: z.enum(['captioner', 'guest']),
  senderName: z.string(),
  text: z.string().min(1),
  timestamp: z.number(),
})

export interface CaptionChatMessage {
  id: string
  /** Who wrote it; null when an older message does not say. */
  senderId: string | null
  senderRole: CaptionRole
  senderName: string
  text: string
  timestamp: number
}

/** A message to write: sent by `sender`, now. */
export function newChatMessage(
  sender: { id: string; role: CaptionRole; name: string },
  text: string,
): z.infer<typeof StoredChatMessage> {
  return {
    id: crypto.randomUUID(),
    senderId: sender.id,
    senderRole: sender.role,
    senderName: sender.name,
    text,
    timestamp: Date.now(),
  }
}

export function chatArray(document: Y.Doc, guestId: string): Y.Array<unknown> {
  return document.getArray(chatArrayName(guestId))
}

/**
 * The messages of a chat in sending order; anything that is no message is left out. An
 * older message without a sender id is the chat's guest's when a guest wrote it (no other
 * guest can write there), and no one's when it says the captioner did (a guest could say so).
 */
export function readChatMessages(document: Y.Doc, guestId: string): CaptionChatMessage[] {
  const messages: CaptionChatMessage[] = []
  for (const item of chatArray(document, guestId).toArray()) {
    const parsed = StoredChatMessage.safeParse(item)
    if (!parsed.success) continue
    const { senderId, ...message } = parsed.data
    messages.push({ ...message, senderId: senderId ?? (message.senderRole === 'guest' ? guestId : null) })
  }
  return messages
}

/** Whether the reader wrote the message: by its sender id, never by its name or role. */
export const isOwnMessage = (message: CaptionChatMessage, readerId: string | null): boolean =>
  readerId !== null && readerId !== '' && message.senderId === readerId

export interface RegistryRecord {
  uuid: string
  name: string
  at: number
}

/** A registry's entries with their keys, by their time, equal times in the map's order. */
export function readRegistry(map: Y.Map<unknown>, kind: 'guests' | 'chats'): RegistryRecord[] {
  const records: RegistryRecord[] = []
  map.forEach((value, uuid) => {
    if (kind === 'guests') {
      const entry = GuestEntry.safeParse(value)
      if (entry.success) records.push({ uuid, name: entry.data.name, at: entry.data.joinedAt })
    } else {
      const entry = ChatChannelEntry.safeParse(value)
      if (entry.success) records.push({ uuid, name: entry.data.name, at: entry.data.firstMessageAt })
    }
  })
  // Array sort is stable, so equal times keep the map's order.
  return records.sort((a, b) => a.at - b.at)
}
