import { useMemo } from 'react'
import { buildConfig } from '../../core/config'
import { useGuestIdentity } from '../chat/useGuestIdentity'
import { useCaptionRoom } from '../room/useCaptionRoom'
import { useChatDocuments } from '../room/useChatDocuments'

/** A guest's side of a caption room: its identity, the room to read and its own chat. */
export function useGuestRoom(sessionId: string) {
  const identity = useGuestIdentity(sessionId)
  const joined = identity.access === 'joined'
  const room = useCaptionRoom({
    serverUrl: buildConfig.collabServerUrl,
    sessionId,
    role: 'guest',
    token: () => identity.token('room'),
    enabled: joined,
    reconnectKey: identity.name,
  })
  const ownChat = useMemo(() => (identity.uuid ? [identity.uuid] : []), [identity.uuid])
  const chats = useChatDocuments({
    serverUrl: buildConfig.collabServerUrl,
    sessionId,
    guestIds: ownChat,
    tokenFor: () => identity.token('chat'),
    role: 'guest',
    enabled: joined,
    reconnectKey: identity.name,
  })
  const chat = identity.uuid ? chats.get(identity.uuid) : undefined
  return { identity, room, chat }
}
