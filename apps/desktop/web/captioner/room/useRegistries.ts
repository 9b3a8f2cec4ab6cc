import type * as Y from 'yjs'
import { chatRegistryMap, guestRegistryMap, readRegistry } from './roomLayout'
import { sameRecords, useDocumentValue } from './useDocumentValue'

export interface GuestRecord {
  uuid: string
  name: string
  joinedAt: number
}

export interface ChatChannelRecord {
  uuid: string
  name: string
  firstMessageAt: number
}

/** The guests now in the room, earliest first. */
export function useGuestRegistry(ydoc: Y.Doc): GuestRecord[] {
  return useDocumentValue(
    ydoc,
    () =>
      readRegistry(ydoc.getMap(guestRegistryMap), 'guests').map(({ uuid, name, at }) => ({ uuid, name, joinedAt: at })),
    sameRecords,
  )
}

/** The guests who have written, in the order of their first messages. */
export function useChatRegistry(ydoc: Y.Doc): ChatChannelRecord[] {
  return useDocumentValue(
    ydoc,
    () =>
      readRegistry(ydoc.getMap(chatRegistryMap), 'chats').map(({ uuid, name, at }) => ({
        uuid,
        name,
        firstMessageAt: at,
      })),
    sameRecords,
  )
}
