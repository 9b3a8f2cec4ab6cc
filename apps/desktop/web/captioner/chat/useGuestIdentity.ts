import { useCallback, useEffect, useRef, useState } from 'react'
import { ApiError } from '../../core/http'
import { createLogger } from '../../core/logger'
import { requestGuestTokens, type GuestTokens } from '../api/roomTokens'
import { maxGuestNameLength } from './CaptionChatPanel'
import { readStored, writeStored } from './useCaptionDisplayPrefs'

const log = createLogger('GuestCaptionPage')

export const guestIdKey = 'qv-guest-uuid'
export const guestKeyKey = 'qv-guest-key'
export const guestNameKey = 'qv-guest-name'

interface KeptGuest {
  guestId: string
  guestKey: string
}

// The guest this page is, for the page's life: every token call shows the same id, so the room
// and the chat know one guest. Session storage is only its lasting copy for the tab (across a
// reload), and a browser may refuse it: then each page load is a new guest.
let pageGuest: KeptGuest | null = null

function readSession(key: string): string | null {
  try {
    return sessionStorage.getItem(key)
  } catch {
    return null
  }
}

function writeSession(key: string, value: string | null): void {
  try {
    if (value === null) sessionStorage.removeItem(key)
    else sessionStorage.setItem(key, value)
  } catch {
    // Kept in memory all the same.
  }
}

function keptGuest(): KeptGuest | null {
  if (pageGuest) return pageGuest
  const guestId = readSession(guestIdKey)
  const guestKey = readSession(guestKeyKey)
  return guestId && guestKey ? { guestId, guestKey } : null
}

function keepGuest(guest: KeptGuest | null): void {
  pageGuest = guest
  writeSession(guestIdKey, guest?.guestId ?? null)
  writeSession(guestKeyKey, guest?.guestKey ?? null)
}

/** The server's word that the session takes no guests (any more): asking again changes nothing. */
function takesNoGuests(error: unknown): boolean {
  return error instanceof ApiError && error.status === 404
}

export function defaultGuestName(guestId: string): string {
  return `Guest ${guestId.slice(0, 3).toUpperCase()}`
}

export type GuestAccess = 'joining' | 'joined' | 'unavailable'

export interface GuestIdentity {
  access: GuestAccess
  uuid: string | null
  name: string
  rename: (name: string) => void
  /** The server's clock minus this one's, from the last token answer. */
  clockOffsetMs: number
  /** A fresh room (read) or chat (write) token, for every connection. */
  token: (kind: 'room' | 'chat') => Promise<string>
}

/**
 * A guest of one session: an id the server makes and a key that proves it (kept for the page,
 * and for this tab in session storage), and a display name kept in local storage for every tab.
 * The server writes the guest into the room from the tokens it signs, so a rename is new tokens.
 */
export function useGuestIdentity(sessionId: string): GuestIdentity {
  const [access, setAccess] = useState<GuestAccess>('joining')
  const [uuid, setUuid] = useState<string | null>(null)
  const [name, setName] = useState(() => readStored(guestNameKey)?.trim().slice(0, maxGuestNameLength) || '')
  const [clockOffsetMs, setOffset] = useState(0)
  const nameRef = useRef(name)
  nameRef.current = name

  const ask = useCallback(
    async (requested: string): Promise<GuestTokens> => {
      const kept = keptGuest()
      let answer: GuestTokens
      try {
        answer = await requestGuestTokens(sessionId, { name: requested, ...kept })
      } catch (error) {
        // An id of another session (or a key gone stale) is no id: this is a new guest.
        if (!(error instanceof ApiError) || (error.status !== 403 && error.status !== 400) || !kept) throw error
        keepGuest(null)
        answer = await requestGuestTokens(sessionId, { name: requested })
      }
      keepGuest({ guestId: answer.guestId, guestKey: answer.guestKey })
      setOffset(answer.serverTime - Date.now())
      return answer
    },
    [sessionId],
  )

  useEffect(() => {
    let alive = true
    setAccess('joining')
    void ask(nameRef.current || 'Guest').then(
      (answer) => {
        if (!alive) return
        if (!nameRef.current) setName(defaultGuestName(answer.guestId))
        setUuid(answer.guestId)
        setAccess('joined')
      },
      (error: unknown) => {
        if (!alive) return
        log.warn('The session takes no guests now', error)
        setAccess('unavailable')
      },
    )
    return () => {
      alive = false
    }
  }, [ask])

  const rename = useCallback((next: string) => {
    const trimmed = next.trim().slice(0, maxGuestNameLength)
    if (trimmed === '') return
    setName(trimmed)
    writeStored(guestNameKey, trimmed)
  }, [])

  // A session that stops taking guests (submitted, say) is asked no more: its connections end.
  const token = useCallback(
    async (kind: 'room' | 'chat') => {
      try {
        return (await ask(nameRef.current || 'Guest'))[kind].token
      } catch (error) {
        if (takesNoGuests(error)) setAccess('unavailable')
        throw error
      }
    },
    [ask],
  )

  return { access, uuid, name, rename, clockOffsetMs, token }
}
