// Providers on the collaboration server for the tests, and waiting for what they see.
import { createHmac } from 'node:crypto'
import { HocuspocusProvider } from '@hocuspocus/provider'
import WebSocket from 'ws'
import * as Y from 'yjs'

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

// The desktop app's own origin, which the local server allows unless told otherwise.
export const appOrigin = 'app://localhost'

/** A socket as a page of `origin` opens it. */
export const socketFrom = (origin) =>
  class extends WebSocket {
    constructor(url, protocols, options) {
      super(url, protocols, { ...options, origin })
    }
  }

/** A token signed with `key` as the local server signs one, stamped now unless `grant` says. */
export function signToken(key, grant) {
  const body = Buffer.from(JSON.stringify({ v: 1, iat: Date.now(), ...grant })).toString('base64url')
  return `${body}.${createHmac('sha256', key).update(body).digest('base64url')}`
}

/** A number as the sync and presence messages write it: seven bits a byte, lowest first. */
export const varUint = (number) => {
  const out = []
  for (; number > 0x7f; number = Math.floor(number / 128)) out.push((number % 128) | 0x80)
  return [...out, number]
}

export async function waitFor(what, condition, timeoutMs = 20_000) {
  const until = Date.now() + timeoutMs
  while (!(await condition())) {
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`)
    await pause(20)
  }
}

/** A client of one document; `token` is a text or a function giving one (asked at every connect). */
export function openClient(url, name, token, { origin = appOrigin } = {}) {
  const document = new Y.Doc()
  // `closes` holds socket close codes; `closeReasons` also a document's close by the server.
  const events = {
    authenticated: null,
    failed: null,
    synced: false,
    admissions: 0,
    syncs: 0,
    closes: [],
    closeReasons: [],
  }
  const provider = new HocuspocusProvider({
    url,
    name,
    document,
    token,
    WebSocketPolyfill: socketFrom(origin),
    onAuthenticated: ({ scope }) => {
      events.authenticated = scope
      events.admissions += 1
    },
    onAuthenticationFailed: ({ reason }) => (events.failed = reason),
    onSynced: () => {
      events.synced = true
      events.syncs += 1
    },
    onClose: ({ event }) => {
      events.closes.push(event?.code)
      events.closeReasons.push(event?.reason)
    },
  })
  return { provider, document, events }
}
