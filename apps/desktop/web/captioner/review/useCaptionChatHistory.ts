import { useMemo } from 'react'
import type * as Y from 'yjs'
import { readChatMessages, type CaptionChatMessage } from '../room/roomLayout'
import { sameRecords, useDocumentValue } from '../room/useDocumentValue'
import { useChatRegistry } from '../room/useRegistries'

export interface HistoryMessage extends CaptionChatMessage {
  /** The guest whose chat holds it. */
  channelUuid: string
}

/**
 * Every message of the session's chats, by time; equal times keep the order of the guests'
 * first messages, then of their chats. Only guests in the chat registry are read.
 */
export function mergeChatHistory(
  channels: readonly { uuid: string }[],
  chats: ReadonlyMap<string, Y.Doc>,
): HistoryMessage[] {
  const messages: HistoryMessage[] = []
  for (const { uuid } of channels) {
    const chat = chats.get(uuid)
    if (!chat) continue
    for (const message of readChatMessages(chat, uuid)) messages.push({ ...message, channelUuid: uuid })
  }
  return messages.sort((a, b) => a.timestamp - b.timestamp)
}

export function useCaptionChatHistory(ydoc: Y.Doc, chats: ReadonlyMap<string, Y.Doc>) {
  const channels = useChatRegistry(ydoc)
  const allMessages = useDocumentValue(
    chats,
    () => mergeChatHistory(channels, chats),
    sameRecords,
    channels.map((channel) => channel.uuid).join('\n'),
  )
  const guests = useMemo(() => channels.map(({ uuid, name }) => ({ uuid, name })), [channels])
  return { allMessages, guests, channels }
}
