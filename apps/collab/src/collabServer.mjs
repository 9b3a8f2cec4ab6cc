// The collaboration server: Hocuspocus on loopback, documents in SQLite in the local
// server's data folder, each connection admitted by a token the local server signed.
import { closeSync, openSync, readFileSync, watch } from 'node:fs'
import { join } from 'node:path'
import { Server } from '@hocuspocus/server'
import { SQLite } from '@hocuspocus/extension-sqlite'
import * as Y from 'yjs'
import { createCaretColours } from './caretColours.mjs'
import { checkDocumentToken, readSigningKey, TokenRefused } from './documentTokens.mjs'
import { createPresenceClaims } from './presence.mjs'
import { openRightsRecord, rightsWithdrawnFile, targetNames } from './rightsRecord.mjs'
import { guardSocket } from './socketGuard.mjs'

export const databaseFile = 'collab.sqlite3'
export { rightsWithdrawnFile }
// The origins the local server serves, one a line; it writes them at its start.
export const allowedOriginsFile = 'collab-allowed-origins'

const MiB = 1024 * 1024
export const defaultLimits = {
  // A socket that no token has admitted yet sends only its authentication and first sync.
  unauthenticatedMessageBytes: 64 * 1024,
  // Any one message, and any one document as stored: far above a long note or caption transcript.
  messageBytes: 8 * MiB,
  documentBytes: 8 * MiB,
  // What may wait to be sent to one socket before the next message drops it.
  sendQueueBytes: 8 * MiB,
  // One client's presence state, as JSON: a name, a colour, a caret.
  presenceBytes: 4 * 1024,
}
export const defaultTimes = {
  // The captioner's heartbeat in its caption room.
  heartbeatMs: 5_000,
  // A socket that no token admits within this is dropped.
  authMs: 5_000,
  // A socket that reads nothing of what it is sent (nor answers a ping) for this is dropped.
  readMs: 30_000,
  // A guest gone this long, with no connection back, leaves the room's guest list.
  guestGoneMs: 5_000,
}

// Close codes a client may see (application range).
export const closeCodes = { tokenExpired: 4401, rightsWithdrawn: 4403, messageTooLarge: 1009 }

// The room's registries grow it only up to this share of its limit: the rest is the transcript's.
const registryShare = 3 / 4

// A change of the server's own, stored as any other.
const asServer = (document, change) => document.transact(() => change(document), { source: 'local', context: {} })

const roomOf = (chatName) => `caption:${chatName.slice('chat:'.length, chatName.lastIndexOf(':'))}`
const chatGuestOf = (chatName) => chatName.slice(chatName.lastIndexOf(':') + 1)

// Sync message types whose payload is a document update (step 1 carries a state vector).
const updateSyncTypes = new Set([1, 2])

/** A refused write: that document's connection closes, and the update is never applied. */
class WriteRefused extends Error {
  constructor(reason) {
    super(`Write refused: ${reason}`)
    this.reason = reason
  }
}

const isMessageFrom = (entry, { userId, role }) =>
  entry !== null &&
  typeof entry === 'object' &&
  !Array.isArray(entry) &&
  typeof entry.id === 'string' &&
  entry.senderId === userId &&
  entry.senderRole === role &&
  typeof entry.senderName === 'string' &&
  typeof entry.text === 'string' &&
  entry.text !== '' &&
  Number.isFinite(entry.timestamp)

/**
 * Why an update to a chat is refused, or null. A chat is appended only, and each new
 * message is its writer's own: sender id and role are the token's, so no one speaks in
 * another's name. The update is tried on a copy of the document; one that cannot be
 * applied whole (it waits on changes the server never saw) is refused too, since what
 * it would add later could not be checked then.
 */
function chatUpdateRefusal(document, documentName, update, writer) {
  const copy = new Y.Doc()
  try {
    Y.applyUpdate(copy, Y.encodeStateAsUpdate(document))
    const waitingBefore = copy.store.pendingStructs !== null || copy.store.pendingDs !== null
    const messages = copy.getArray(`chat:${chatGuestOf(documentName)}`)
    let refusal = null
    messages.observe((event) => {
      if (event.changes.deleted.size > 0) refusal = 'chat-append-only'
      for (const item of event.changes.added) {
        // Messages are plain values: no shared types, no binary.
        const plain = item.content instanceof Y.ContentAny
        if (!plain || !item.content.getContent().every((entry) => isMessageFrom(entry, writer)))
          refusal = 'message-not-own'
      }
    })
    copy.on('afterTransaction', (transaction) => {
      for (const [type, keys] of transaction.changed)
        if (type !== messages || [...keys].some((key) => key !== null)) refusal ??= 'outside-chat-messages'
    })
    Y.applyUpdate(copy, update)
    const waiting = copy.store.pendingStructs !== null || copy.store.pendingDs !== null
    if (waiting && !waitingBefore) refusal ??= 'incomplete-update'
    return refusal
  } finally {
    copy.destroy()
  }
}

function readAllowedOrigins(dataDir) {
  try {
    return new Set(readFileSync(join(dataDir, allowedOriginsFile), 'utf8').split('\n').filter(Boolean))
  } catch (error) {
    if (error.code === 'ENOENT') return new Set()
    throw error
  }
}

/**
 * Starts listening; resolves to { port, url, stop }. Port 0 picks a free one.
 * `limits` and `times` override the defaults above.
 */
export async function startCollabServer({
  dataDir,
  port = 0,
  log = () => {},
  limits: limitOverrides = {},
  times: timeOverrides = {},
}) {
  const limits = { ...defaultLimits, ...limitOverrides }
  const times = { ...defaultTimes, ...timeOverrides }
  const key = readSigningKey(dataDir)
  const database = join(dataDir, databaseFile)
  // The notes are the user's own: the file is theirs alone, like the server's database.
  closeSync(openSync(database, 'a', 0o600))

  const guards = new WeakMap() // request → its socket's guard
  const documentSizes = new Map() // name → bytes stored plus those of every update since
  const guestsIn = new Map() // caption room → Map(guest id → open connections)
  const guestsGoing = new Map() // caption room → Map(guest id → timer of its removal)
  const captioners = new Map() // caption room → { count, timer }
  const connections = new Set() // { socket, userId, role, documentName, issuedAt } of each admitted connection
  const carets = createCaretColours()
  const presence = createPresenceClaims()

  // Rights withdrawn: the named connections whose tokens predate the withdrawal close, and
  // reconnect with fresh tokens for what still holds; their old tokens are refused since.
  const rights = openRightsRecord(dataDir, (target, stamp) => {
    for (const connection of connections)
      if (connection.issuedAt <= stamp && targetNames(target, connection))
        connection.socket.close(closeCodes.rightsWithdrawn, 'rights-withdrawn')
  })
  let allowedOrigins = readAllowedOrigins(dataDir)
  if (allowedOrigins.size === 0) log(`no origin is allowed: ${allowedOriginsFile} names none`)
  const reread = (what, read) => {
    try {
      read()
    } catch (error) {
      log(`could not read ${what}: ${error.message}`)
    }
  }
  const watcher = watch(dataDir, (event, filename) => {
    if (filename === rightsWithdrawnFile) reread(filename, () => rights.update())
    if (filename === allowedOriginsFile) reread(filename, () => (allowedOrigins = readAllowedOrigins(dataDir)))
  })

  const roomSize = (name) => documentSizes.get(name) ?? 0
  // The exact size, taken when the running sum (which overcounts merged updates) says too much.
  // Encoding the whole document is the cost: the size is kept until the document changes, as a
  // full room is asked again at each guest's arrival.
  const encodings = new WeakMap() // document → { size (null once it changed), pendingStructs, pendingDs }
  function exactSize(name, document) {
    let encoding = encodings.get(document)
    if (!encoding) {
      encoding = { size: null }
      encodings.set(document, encoding)
      // Every transaction that stores or deletes anything ends in an update.
      document.on('update', () => (encoding.size = null))
    }
    // What waits on changes the server lacks is encoded too, and comes in no update.
    const { pendingStructs, pendingDs } = document.store
    if (encoding.size === null || encoding.pendingStructs !== pendingStructs || encoding.pendingDs !== pendingDs)
      Object.assign(encoding, { size: Y.encodeStateAsUpdate(document).byteLength, pendingStructs, pendingDs })
    documentSizes.set(name, encoding.size)
    return encoding.size
  }

  // The server's own writes into a room: guest and chat registries, the heartbeat. An open
  // room is written in place and stored as clients' changes are; a closed one is opened.
  async function writeRoom(name, change) {
    const open = server.hocuspocus.documents.get(name)
    if (open && !open.isDestroyed) return asServer(open, change)
    const direct = await server.hocuspocus.openDirectConnection(name, { server: true })
    try {
      await direct.transact((document) => change(document))
    } finally {
      await direct.disconnect()
    }
  }

  // A new registry entry only while the room is under its registries' share.
  const fullRooms = new Set()
  function registryHasRoom(name, document) {
    const ceiling = limits.documentBytes * registryShare
    const hasRoom = roomSize(name) < ceiling || exactSize(name, document) < ceiling
    if (hasRoom) fullRooms.delete(name)
    else if (!fullRooms.has(name)) {
      fullRooms.add(name)
      log(`${name} lists no more guests: its registries have reached their share`)
    }
    return hasRoom
  }

  function guestJoined(room, context) {
    const guests = guestsIn.get(room) ?? new Map()
    guestsIn.set(room, guests)
    guests.set(context.userId, (guests.get(context.userId) ?? 0) + 1)
    clearTimeout(guestsGoing.get(room)?.get(context.userId))
    guestsGoing.get(room)?.delete(context.userId)
    return writeRoom(room, (document) => {
      const listed = document.getMap('guestRegistry')
      const chats = document.getMap('chatRegistry')
      const entry = listed.get(context.userId)
      const channel = chats.get(context.userId)
      // Back within its grace (a reconnect) under the same name, a guest keeps its entries as they are.
      const renamed = (entry && entry.name !== context.name) || (channel && channel.name !== context.name)
      if ((entry && !renamed) || !registryHasRoom(room, document)) return
      listed.set(
        context.userId,
        entry ? { ...entry, name: context.name } : { name: context.name, joinedAt: Date.now() },
      )
      // A guest renames itself by asking for tokens under its new name.
      if (channel && channel.name !== context.name) chats.set(context.userId, { ...channel, name: context.name })
    })
  }

  function guestLeft(room, context) {
    const guests = guestsIn.get(room)
    const left = (guests?.get(context.userId) ?? 1) - 1
    if (left > 0) return guests.set(context.userId, left)
    guests?.delete(context.userId)
    if (guests?.size === 0) guestsIn.delete(room)
    const going = guestsGoing.get(room) ?? new Map()
    guestsGoing.set(room, going)
    const timer = setTimeout(() => {
      going.delete(context.userId)
      if (going.size === 0 && guestsGoing.get(room) === going) guestsGoing.delete(room)
      // A room no longer open drops the entry when it opens next.
      if (!server.hocuspocus.documents.has(room)) return
      writeRoom(room, (document) => {
        if (!guestsIn.get(room)?.has(context.userId)) document.getMap('guestRegistry').delete(context.userId)
      }).catch((error) => log(`could not take a guest off ${room}: ${error.message}`))
    }, times.guestGoneMs)
    going.set(context.userId, timer)
  }

  // Entries of guests not here (the server stopped while they were) go as the room opens.
  function pruneGuests(room, document) {
    for (const timer of guestsGoing.get(room)?.values() ?? []) clearTimeout(timer)
    guestsGoing.delete(room)
    const listed = document.getMap('guestRegistry')
    const gone = [...listed.keys()].filter((guestId) => !guestsIn.get(room)?.has(guestId))
    if (gone.length === 0) return
    asServer(document, () => gone.forEach((guestId) => listed.delete(guestId)))
  }

  // The captioner's presence is the server's clock, stamped while a captioner is connected.
  function stampHeartbeat(room, value) {
    writeRoom(room, (document) => {
      // "0" only while no captioner has come back meanwhile.
      if (value === '0' && captioners.has(room)) return
      document.getMap('sessionMeta').set('captionerLastSeen', value)
    }).catch((error) => log(`could not stamp the heartbeat of ${room}: ${error.message}`))
  }

  function captionerJoined(room) {
    const present = captioners.get(room)
    if (present) return void (present.count += 1)
    const beat = () => stampHeartbeat(room, String(Date.now()))
    captioners.set(room, { count: 1, timer: setInterval(beat, times.heartbeatMs) })
    beat()
  }

  function captionerLeft(room) {
    const present = captioners.get(room)
    if (!present || --present.count > 0) return
    clearInterval(present.timer)
    captioners.delete(room)
    stampHeartbeat(room, '0')
  }

  const server = new Server({
    name: 'talvane-collab',
    address: '127.0.0.1',
    port,
    quiet: true,
    stopOnSignals: false,
    // Before a token admits a socket, what it sends is held only up to one small message.
    maxUnauthenticatedQueueSize: limits.unauthenticatedMessageBytes,
    websocketOptions: {
      maxPayload: limits.messageBytes,
      // Pages of other sites may not talk to the documents, as they may not to the local server.
      verifyClient: ({ origin }, answer) => {
        if (allowedOrigins.has(origin)) return answer(true)
        log(`refused a socket from origin ${origin ?? '(none)'}`)
        answer(false, 403, 'Origin not allowed')
      },
    },
    extensions: [new SQLite({ database })],
    async onAuthenticate({ token, documentName, connectionConfig, request }) {
      try {
        const grant = checkDocumentToken(key, token, documentName)
        if (rights.refuses({ ...grant, documentName })) throw new TokenRefused('rights-withdrawn')
        connectionConfig.readOnly = grant.right !== 'write'
        guards.get(request)?.admit()
        return grant
      } catch (error) {
        log(`refused a connection to a document: ${error.reason ?? error.message}`)
        throw error
      }
    },
    async connected({ connection, context, documentName }) {
      const socket = connection.webSocket
      const entry = { socket, userId: context.userId, role: context.role, documentName, issuedAt: context.issuedAt }
      // A withdrawal read while the document was opening found no connection to close.
      if (rights.refuses(entry)) return socket.close(closeCodes.rightsWithdrawn, 'rights-withdrawn')
      connections.add(entry)
      // Rights are leased for the token's lifetime: at its end the socket closes, and
      // the client reconnects with a fresh token, which the local server issues only
      // while the right holds.
      const expiry = setTimeout(
        () => socket.close(closeCodes.tokenExpired, 'token-expired'),
        Math.max(0, context.expiresAt - Date.now()),
      )
      connection.onClose(() => {
        clearTimeout(expiry)
        connections.delete(entry)
      })
      if (!documentName.startsWith('caption:')) return
      if (context.role === 'guest') await guestJoined(documentName, context)
      if (context.role === 'captioner' && !connection.readOnly) captionerJoined(documentName)
    },
    async onDisconnect({ context, documentName }) {
      if (!context?.userId || !documentName.startsWith('caption:')) return
      if (context.role === 'guest') guestLeft(documentName, context)
      if (context.role === 'captioner') captionerLeft(documentName)
    },
    async afterLoadDocument({ document, documentName }) {
      if (documentName.startsWith('caption:')) pruneGuests(documentName, document)
      exactSize(documentName, document)
    },
    async afterUnloadDocument({ documentName }) {
      documentSizes.delete(documentName)
      fullRooms.delete(documentName)
    },
    async beforeSync({ documentName, document, context, connection, type, payload }) {
      // Read-only connections' updates are never applied, so they count for nothing.
      if (connection.readOnly || !updateSyncTypes.has(type)) return
      const fits = (size) => size + payload.byteLength <= limits.documentBytes
      if (!fits(roomSize(documentName)) && !fits(exactSize(documentName, document)))
        throw new Error(`${documentName} would grow past its limit`)
      if (documentName.startsWith('chat:')) {
        const refusal = chatUpdateRefusal(document, documentName, payload, context)
        if (refusal !== null) {
          log(`refused a write to ${documentName}: ${refusal}`)
          throw new WriteRefused(refusal)
        }
      }
      // Counted as it comes: an update held until what it waits on arrives changes nothing yet.
      documentSizes.set(documentName, roomSize(documentName) + payload.byteLength)
    },
    async beforeHandleAwareness({ context, states, removedClients, document, documentName, connection }) {
      if (!connection) return
      // The name others see comes from the token, and the colour from the server, so that
      // nobody passes as another and two people present never share a colour.
      const colour = carets.colourOf(documentName, context.userId, connection)
      for (const [clientId, state] of states) {
        if (!presence.mayWrite(document, connection, clientId)) {
          states.delete(clientId)
          continue
        }
        if (state.user && typeof state.user === 'object') {
          state.user.name = context.name
          state.user.color = colour
        }
        if (context.role) state.role = context.role
        if (JSON.stringify(state).length > limits.presenceBytes) {
          log(`refused a presence state of ${documentName}: too large`)
          states.delete(clientId)
        }
      }
      for (const clientId of removedClients)
        if (!presence.holds(document, connection, clientId)) removedClients.delete(clientId)
    },
    async onChange({ documentName, document, context, update, connection }) {
      // A client's update was counted as it came; the server's own writes are counted here.
      if (!connection) documentSizes.set(documentName, roomSize(documentName) + update.byteLength)
      // A guest's channel enters the room's chat registry with its first message.
      if (!documentName.startsWith('chat:') || context?.role !== 'guest') return
      const guestId = context.userId
      if (document.getArray(`chat:${guestId}`).length === 0) return
      const room = roomOf(documentName)
      if (server.hocuspocus.documents.get(room)?.getMap('chatRegistry').has(guestId)) return
      await writeRoom(room, (document) => {
        const chats = document.getMap('chatRegistry')
        if (!chats.has(guestId) && registryHasRoom(room, document))
          chats.set(guestId, { name: context.name, firstMessageAt: Date.now() })
      })
    },
  })

  // Every socket is guarded from its opening; its token's acceptance admits it.
  const handleConnection = server.hocuspocus.handleConnection.bind(server.hocuspocus)
  server.hocuspocus.handleConnection = (websocket, request, ...rest) => {
    guards.set(request, guardSocket(websocket, { limits, times, log }))
    return handleConnection(websocket, request, ...rest)
  }

  await server.listen()
  const actualPort = server.address.port
  return {
    port: actualPort,
    url: `ws://127.0.0.1:${actualPort}`,
    // Closing flushes every document still waiting to be stored.
    stop: async () => {
      watcher.close()
      for (const { timer } of captioners.values()) clearInterval(timer)
      captioners.clear()
      for (const going of guestsGoing.values()) for (const timer of going.values()) clearTimeout(timer)
      guestsGoing.clear()
      await server.destroy()
    },
  }
}
