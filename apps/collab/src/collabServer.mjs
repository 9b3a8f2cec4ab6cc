// The collaboration server: Hocuspocus on loopback, documents in SQLite in the local
// server's data folder, each connection admitted by a token the local server signed.
import { closeSync, fstatSync, openSync, readSync, watch } from 'node:fs'
import { join } from 'node:path'
import { Server } from '@hocuspocus/server'
import { SQLite } from '@hocuspocus/extension-sqlite'
import * as Y from 'yjs'
import { createCaretColours } from './caretColours.mjs'
import { checkDocumentToken, readSigningKey } from './documentTokens.mjs'

export const databaseFile = 'collab.sqlite3'
// The local server appends "{epoch ms} {user id}" here when a user may have lost rights.
export const rightsWithdrawnFile = 'collab-rights-withdrawn'

const MiB = 1024 * 1024
export const defaultLimits = {
  // A socket that no token has admitted yet sends only its authentication and first sync.
  unauthenticatedMessageBytes: 64 * 1024,
  // Any one message, and any one document as stored: far above a long note or caption transcript.
  messageBytes: 8 * MiB,
  documentBytes: 8 * MiB,
}
export const defaultHeartbeatMs = 5_000

// Close codes a client may see (application range).
export const closeCodes = { tokenExpired: 4401, rightsWithdrawn: 4403, messageTooLarge: 1009 }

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

/**
 * Starts listening; resolves to { port, url, stop }. Port 0 picks a free one.
 * `limits` and `heartbeatMs` override the defaults above.
 */
export async function startCollabServer({
  dataDir,
  port = 0,
  log = () => {},
  limits: limitOverrides = {},
  heartbeatMs = defaultHeartbeatMs,
}) {
  const limits = { ...defaultLimits, ...limitOverrides }
  const key = readSigningKey(dataDir)
  const database = join(dataDir, databaseFile)
  // The notes are the user's own: the file is theirs alone, like the server's database.
  closeSync(openSync(database, 'a', 0o600))

  const admittedSockets = new WeakSet()
  const documentSizes = new Map() // name → bytes stored plus those accepted since
  const guestsIn = new Map() // caption room → Map(guest id → open connections)
  const captioners = new Map() // caption room → { count, timer }
  const connections = new Set() // { socket, userId, role, documentName } of each admitted connection
  const carets = createCaretColours()

  // Which connections a withdrawal names: a user's, every one to a session's notes
  // ("notes:{id}" and the names built on it), or the guests' in a caption room and
  // their chats ("caption:{id}").
  function withdrawnFrom(target, { userId, role, documentName }) {
    if (target.startsWith('notes:'))
      return documentName === target || documentName.startsWith(`${target}-`) || documentName.startsWith(`${target}.`)
    if (target.startsWith('caption:'))
      return (
        role === 'guest' &&
        (documentName === target || documentName.startsWith(`chat:${target.slice('caption:'.length)}:`))
      )
    return userId === target
  }

  // Rights withdrawn: the named connections' sockets close, and reconnect with fresh
  // tokens for what still holds. The local server empties the file once it grows past
  // a bound; a file shorter than what was read has started again from the top.
  const withdrawals = openSync(join(dataDir, rightsWithdrawnFile), 'a+', 0o600)
  let withdrawalsRead = fstatSync(withdrawals).size
  let pendingLine = ''
  function readWithdrawals() {
    const size = fstatSync(withdrawals).size
    if (size < withdrawalsRead) {
      withdrawalsRead = 0
      pendingLine = ''
    }
    if (size === withdrawalsRead) return
    const bytes = Buffer.alloc(size - withdrawalsRead)
    withdrawalsRead += readSync(withdrawals, bytes, 0, bytes.length, withdrawalsRead)
    const lines = (pendingLine + bytes.toString('utf8')).split('\n')
    pendingLine = lines.pop()
    const targets = lines.map((line) => line.split(' ')[1]).filter(Boolean)
    if (targets.length === 0) return
    const closing = new Set()
    for (const connection of connections)
      if (targets.some((target) => withdrawnFrom(target, connection))) closing.add(connection.socket)
    for (const socket of closing) socket.close(closeCodes.rightsWithdrawn, 'rights-withdrawn')
  }
  const watcher = watch(join(dataDir, rightsWithdrawnFile), readWithdrawals)

  // The server's own writes into a room: guest and chat registries, the heartbeat.
  async function writeRoom(name, change) {
    const direct = await server.hocuspocus.openDirectConnection(name, { server: true })
    try {
      await direct.transact((document) => change(document))
    } finally {
      await direct.disconnect()
    }
  }

  function guestJoined(room, context) {
    const guests = guestsIn.get(room) ?? new Map()
    guestsIn.set(room, guests)
    guests.set(context.userId, (guests.get(context.userId) ?? 0) + 1)
    return writeRoom(room, (document) => {
      document.getMap('guestRegistry').set(context.userId, { name: context.name, joinedAt: Date.now() })
      // A guest renames itself by asking for tokens under its new name.
      const chats = document.getMap('chatRegistry')
      const channel = chats.get(context.userId)
      if (channel && channel.name !== context.name) chats.set(context.userId, { ...channel, name: context.name })
    })
  }

  function guestLeft(room, context) {
    const guests = guestsIn.get(room)
    const left = (guests?.get(context.userId) ?? 1) - 1
    if (left > 0) return guests.set(context.userId, left)
    guests?.delete(context.userId)
    if (guests?.size === 0) guestsIn.delete(room)
    // A guest back in the meantime (a reconnect) stays listed.
    return writeRoom(room, (document) => {
      if (!guestsIn.get(room)?.has(context.userId)) document.getMap('guestRegistry').delete(context.userId)
    })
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
    captioners.set(room, { count: 1, timer: setInterval(beat, heartbeatMs) })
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
    websocketOptions: { maxPayload: limits.messageBytes },
    extensions: [new SQLite({ database })],
    async onAuthenticate({ token, documentName, connectionConfig }) {
      try {
        const grant = checkDocumentToken(key, token, documentName)
        connectionConfig.readOnly = grant.right !== 'write'
        return grant
      } catch (error) {
        log(`refused a connection to a document: ${error.reason ?? error.message}`)
        throw error
      }
    },
    async connected({ connection, context, documentName }) {
      const socket = connection.webSocket
      admittedSockets.add(socket)
      const entry = { socket, userId: context.userId, role: context.role, documentName }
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
      if (context.role === 'guest') await guestLeft(documentName, context)
      if (context.role === 'captioner') captionerLeft(documentName)
    },
    async afterLoadDocument({ document, documentName }) {
      documentSizes.set(documentName, Y.encodeStateAsUpdate(document).byteLength)
    },
    async afterUnloadDocument({ documentName }) {
      documentSizes.delete(documentName)
    },
    async beforeHandleMessage({ documentName, document, update }) {
      // A running sum overcounts merged updates; the exact size is taken once it says too much.
      let size = (documentSizes.get(documentName) ?? 0) + update.byteLength
      if (size > limits.documentBytes) size = Y.encodeStateAsUpdate(document).byteLength + update.byteLength
      if (size > limits.documentBytes) throw new Error(`${documentName} would grow past its limit`)
      documentSizes.set(documentName, size)
    },
    async beforeSync({ documentName, document, context, connection, type, payload }) {
      if (!documentName.startsWith('chat:') || connection.readOnly || !updateSyncTypes.has(type)) return
      const refusal = chatUpdateRefusal(document, documentName, payload, context)
      if (refusal === null) return
      log(`refused a write to ${documentName}: ${refusal}`)
      throw new WriteRefused(refusal)
    },
    async beforeHandleAwareness({ context, states, documentName, connection }) {
      // The name others see comes from the token, and the colour from the server, so that
      // nobody passes as another and two people present never share a colour.
      if (!context?.userId) return
      const colour = connection ? carets.colourOf(documentName, context.userId, connection) : null
      for (const state of states.values()) {
        if (state.user && typeof state.user === 'object') {
          state.user.name = context.name
          if (colour) state.user.color = colour
        }
        if (context.role) state.role = context.role
      }
    },
    async onChange({ documentName, document, context }) {
      // A guest's channel enters the room's chat registry with its first message.
      if (!documentName.startsWith('chat:') || context?.role !== 'guest') return
      const guestId = context.userId
      if (document.getArray(`chat:${guestId}`).length === 0) return
      await writeRoom(roomOf(documentName), (room) => {
        const chats = room.getMap('chatRegistry')
        if (!chats.has(guestId)) chats.set(guestId, { name: context.name, firstMessageAt: Date.now() })
      })
    },
  })

  // Before any token admits a socket, it may send only small messages.
  const handleConnection = server.hocuspocus.handleConnection.bind(server.hocuspocus)
  server.hocuspocus.handleConnection = (websocket, ...rest) => {
    const client = handleConnection(websocket, ...rest)
    const handleMessage = client.handleMessage.bind(client)
    client.handleMessage = (data) => {
      if (!admittedSockets.has(websocket) && data.byteLength > limits.unauthenticatedMessageBytes) {
        websocket.close(closeCodes.messageTooLarge, 'message-too-large')
        return
      }
      handleMessage(data)
    }
    return client
  }

  await server.listen()
  const actualPort = server.address.port
  return {
    port: actualPort,
    url: `ws://127.0.0.1:${actualPort}`,
    // Closing flushes every document still waiting to be stored.
    stop: async () => {
      watcher.close()
      closeSync(withdrawals)
      for (const { timer } of captioners.values()) clearInterval(timer)
      captioners.clear()
      await server.destroy()
    },
  }
}
