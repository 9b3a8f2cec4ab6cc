import { z } from 'zod'
import { apiData, apiPath } from '../../core/http'
import { checkedId } from '../../sessions'

// The collaboration server admits a caption room or chat only with a short-lived token
// that the API server signs for that very document.

const RoomToken = z.object({
  token: z.string().min(1),
  documentName: z.string(),
  right: z.enum(['read', 'write']),
  expiresAt: z.string(),
})
export type RoomToken = z.infer<typeof RoomToken>

const SignedInToken = RoomToken.extend({ serverTime: z.number() })
export type SignedInRoomToken = z.infer<typeof SignedInToken>

/** The signed-in captioner's token for the caption room or one guest's chat. */
export function requestRoomToken(documentName: string): Promise<SignedInRoomToken> {
  return apiData('/self/documents/token', SignedInToken, { method: 'POST', body: { documentName } })
}

const GuestTokens = z.object({
  guestId: z.string().min(1),
  guestKey: z.string().min(1),
  name: z.string(),
  serverTime: z.number(),
  room: RoomToken,
  chat: RoomToken,
})
export type GuestTokens = z.infer<typeof GuestTokens>

export interface GuestTokenRequest {
  name: string
  /** A guest id this tab was given before, with the key that proves it. */
  guestId?: string
  guestKey?: string
}

/**
 * A guest's tokens, without sign-in: read the caption room, write its own chat. Without a
 * guest id the server makes a new guest; only its own key keeps an id.
 */
export function requestGuestTokens(sessionId: string, request: GuestTokenRequest): Promise<GuestTokens> {
  const id = checkedId(sessionId, 'session')
  return apiData(apiPath`/sessions/${id}/guest-token`, GuestTokens, {
    method: 'POST',
    body: request,
    authenticated: false,
  })
}
