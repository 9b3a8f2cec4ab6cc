import { HocuspocusProvider, type WebSocketStatus } from '@hocuspocus/provider'
import type * as Y from 'yjs'
import { createLogger } from '../../core/logger'
import type { CaptionRole } from './roomLayout'

const log = createLogger('CaptionRoom')

/** After a refusal the token is asked for again, later each time, up to this. */
export const refusalRetryMaxMs = 30_000
const refusalRetryFirstMs = 1_000

export interface DocumentConnectionOptions {
  url: string
  /** The document's name on the server, kind included. */
  name: string
  document: Y.Doc
  /** Asked for at every connection: tokens live only minutes, and a right may have been withdrawn. */
  token: () => Promise<string>
  role: CaptionRole
  /** Whether the server has admitted this client and the document is being exchanged. */
  onConnectedChange?: (connected: boolean) => void
}

export interface DocumentConnection {
  provider: HocuspocusProvider
  /** Waits until every local change has reached the server, at most `timeoutMs`; true when it did. */
  flushed(timeoutMs: number): Promise<boolean>
  /** Leaves: presence withdrawn, then the provider destroyed. */
  release(): void
}

/**
 * One shared document on the collaboration server. A refused token leaves the document
 * disconnected (its edits kept locally) and is asked for again later; a closed socket
 * reconnects by itself with a fresh token.
 */
export function connectDocument(options: DocumentConnectionOptions): DocumentConnection {
  let socket: WebSocketStatus | 'disconnected' = 'disconnected'
  let admitted = false
  let retries = 0
  let retryTimer: ReturnType<typeof setTimeout> | undefined
  let connected = false
  const report = () => {
    const now = socket === 'connected' && admitted
    if (now === connected) return
    connected = now
    options.onConnectedChange?.(now)
  }

  const provider: HocuspocusProvider = new HocuspocusProvider({
    url: options.url,
    name: options.name,
    document: options.document,
    token: options.token,
    onStatus: ({ status }) => {
      clearTimeout(retryTimer)
      socket = status
      admitted = false
      report()
    },
    onAuthenticated: () => {
      retries = 0
      admitted = true
      report()
    },
    onAuthenticationFailed: ({ reason }) => {
      log.warn(`The collaboration server refused "${options.name}": ${reason}`)
      admitted = false
      report()
      const delay = Math.min(refusalRetryFirstMs * 2 ** retries, refusalRetryMaxMs)
      retries += 1
      clearTimeout(retryTimer)
      retryTimer = setTimeout(() => {
        // A closed socket reconnects by itself and sends a fresh token then.
        if (provider.configuration.websocketProvider.status !== 'connected') return
        void provider.sendToken().then(() => provider.startSync())
      }, delay)
    },
  })
  provider.setAwarenessField('role', options.role)

  return {
    provider,
    flushed(timeoutMs) {
      if (provider.unsyncedChanges === 0) return Promise.resolve(true)
      return new Promise((resolve) => {
        const timer = setTimeout(() => finish(false), timeoutMs)
        const check = () => {
          if (provider.unsyncedChanges === 0) finish(true)
        }
        const finish = (done: boolean) => {
          clearTimeout(timer)
          provider.off('unsyncedChanges', check)
          resolve(done)
        }
        provider.on('unsyncedChanges', check)
      })
    },
    release() {
      clearTimeout(retryTimer)
      provider.awareness?.setLocalState(null)
      provider.destroy()
      if (connected) options.onConnectedChange?.(false)
    },
  }
}
