// Reads a caption room straight from the collaboration server, as a test client in Node.
import { HocuspocusProvider, HocuspocusProviderWebsocket } from '@hocuspocus/provider'
import WebSocket from 'ws'
import * as Y from 'yjs'
import { waitUntil } from './desktop-host.mjs'

/**
 * Reads booking `bookingId`'s caption room with document tokens that `call` (a signed-in API
 * caller, as callWithToken) asks for; resolves to { transcript (its text, tags removed),
 * sessionEnded, meta } once synced. `origin`: the page the socket says it comes from, one the
 * local server allows.
 */
export async function readCaptionRoom(url, bookingId, call, origin) {
  const name = `caption:${bookingId}`
  const token = async () => (await call('POST', '/self/documents/token', { documentName: name })).json.data.token
  const document = new Y.Doc()
  let synced = false
  class PageSocket extends WebSocket {
    constructor(address, protocols, options) {
      super(address, protocols, { ...options, origin })
    }
  }
  const websocketProvider = new HocuspocusProviderWebsocket({ url, WebSocketPolyfill: PageSocket })
  const provider = new HocuspocusProvider({
    websocketProvider,
    name,
    document,
    token,
    onSynced: () => (synced = true),
  })
  provider.attach()
  try {
    await waitUntil(`${name} synced`, () => synced, 30_000)
    const meta = document.getMap('sessionMeta').toJSON()
    const transcript = document
      .getXmlFragment('default')
      .toString()
      .replace(/<\/paragraph>/g, '\n')
      .replace(/<[^>]*>/g, '')
      .trim()
    return { transcript, sessionEnded: meta.sessionEnded ?? null, meta }
  } finally {
    provider.destroy()
    websocketProvider.destroy()
    document.destroy()
  }
}
