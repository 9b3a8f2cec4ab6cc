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
    // Without session storage every load is a new guest.
  }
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
 * A guest of one session: an id the server makes and a key that proves it (kept for this tab
 * in session storage), and a display name kept in local storage for every tab. The server
 * writes the guest into the room from the tokens it signs, so a rename is new tokens.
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
      const guestId = readSession(guestIdKey)
      const guestKey = readSession(guestKeyKey)
      const kept = guestId && guestKey ? { guestId, guestKey } : {}
      let answer: GuestTokens
      try {
        answer = await requestGuestTokens(sessionId, { name: requested, ...kept })
      } catch (error) {
        // An id of another session (or a key gone stale) is no id: this is a new guest.
        if (!(error instanceof ApiError) || (error.status !== 403 && error.status !== 400) || !guestId) throw error
        writeSession(guestIdKey, null)
        writeSession(guestKeyKey, null)
        answer = await requestGuestTokens(sessionId, { name: requested })
      }
      writeSession(guestIdKey, answer.guestId)
      writeSession(guestKeyKey, answer.guestKey)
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

  const token = useCallback(async (kind: 'room' | 'chat') => (await ask(nameRef.current || 'Guest'))[kind].token, [ask])

  return { access, uuid, name, rename, clockOffsetMs, token }
}
