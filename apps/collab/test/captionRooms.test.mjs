// Caption rooms, guest chats and rights on live connections, against the real local server.
import assert from 'node:assert/strict'
import { randomUUID } from 'node:crypto'
import { copyFile, mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before, test } from 'node:test'
import * as Y from 'yjs'
import { allowedOriginsFile, closeCodes, startCollabServer } from '../src/collabServer.mjs'
import { readSigningKey, signingKeyFile } from '../src/documentTokens.mjs'
import { openClient, signToken, varUint, waitFor } from './collabClients.mjs'
import { startLocalServer } from './localServer.mjs'

const tokenSeconds = 5
const heartbeatMs = 200
let local
let collab
let captioner
let owner
let viewer
let squatter
let session
let folder
const booking = 'live-1'
const leaseBooking = 'live-2'
const clients = []
const collabLog = []

function connect(name, token) {
  const client = openClient(collab.url, name, token)
  clients.push(client)
  return client
}
const admitted = (client) => client.events.authenticated !== null || client.events.failed !== null
const lines = (document) => document.getXmlFragment('default').toString()

async function signedInToken(account, documentName) {
  const { status, json } = await local.call('POST', '/self/documents/token', { documentName }, account.token)
  return status === 200 ? json.data : { status }
}
async function guestTokens(body, id = booking) {
  const { status, json } = await local.call('POST', `/sessions/${id}/guest-token`, body)
  return status === 200 ? json.data : { status, code: json?.error?.code ?? json?.code }
}

// A guest's token of one kind ("room" or "chat"), asked for afresh at every connect.
const guestToken = (guest, kind) => async () =>
  (await guestTokens({ name: guest.name, guestId: guest.guestId, guestKey: guest.guestKey }))[kind]?.token ?? ''

before(async () => {
  local = await startLocalServer({ args: ['--document-token-ttl', String(tokenSeconds)] })
  collab = await startCollabServer({
    dataDir: local.dataDir,
    times: { heartbeatMs, guestGoneMs: 200 },
    log: (line) => collabLog.push(line),
  })
  captioner = await local.signUp('captioner@example.com')
  owner = await local.signUp('owner@example.com')
  viewer = await local.signUp('viewer@example.com')
  squatter = await local.signUp('squatter@example.com')
  const seeded = await local.call('POST', '/__test/seed', {
    bookings: [
      { id: booking, captioner: captioner.email, name: 'Genetics', openToGuests: true },
      { id: 'closed-1', captioner: captioner.email, name: 'Private' },
      { id: leaseBooking, captioner: captioner.email, name: 'Ecology', openToGuests: true },
    ],
  })
  assert.equal(seeded.status, 200)
  const organisation = await local.call('POST', '/__test/organisations', {
    name: 'Test College',
    members: [
      { email: owner.email, userType: 'instructor' },
      { email: viewer.email, userType: 'student' },
    ],
  })
  assert.equal(organisation.status, 201)
  folder = (await local.call('POST', '/self/folders', { title: 'Course' }, owner.token)).json.data.id
  session = (await local.call('POST', '/self/sessions', { title: 'Cell biology' }, owner.token)).json.data.id
  await local.call('PUT', `/self/sessions/${session}`, { folderId: folder }, owner.token)
  const granted = await local.call(
    'POST',
    `/self/folders/${folder}/access`,
    { grants: [{ userId: viewer.id }], role: 'viewer' },
    owner.token,
  )
  assert.equal(granted.json.data.results[0].result, 'granted')
})

after(async () => {
  for (const { provider } of clients) provider.destroy()
  await collab?.stop()
  await local?.stop()
})

test('document names admit each caller to its own documents only', async () => {
  // The squat is refused where it starts; the table shows nobody gets past the names either.
  const squat = await local.call(
    'POST',
    '/self/sessions',
    { title: 'Mine', localSessionId: `${session}-${viewer.id}` },
    squatter.token,
  )
  assert.equal(squat.status, 400)
  const guest = await guestTokens({ name: 'Guest A' })
  const other = await guestTokens({ name: 'Guest B' })

  const personal = `notes:${session}-${viewer.id}`
  const cases = [
    ['the owner, own notes', owner, `notes:${session}`, 'read-write'],
    ["a viewer, the owner's notes", viewer, `notes:${session}`, 403],
    ['a viewer, own notes on the session', viewer, personal, 'read-write'],
    ["the owner, a viewer's notes", owner, personal, 403],
    ["a squatter, a viewer's notes", squatter, personal, 404],
    ['a viewer, the professional notes', viewer, `notes:${session}-ProNotes`, 'readonly'],
    ['the captioner, the caption room', captioner, `caption:${booking}`, 'read-write'],
    ["the captioner, a guest's chat", captioner, `chat:${booking}:${guest.guestId}`, 'read-write'],
    ['someone else, the caption room', owner, `caption:${booking}`, 404],
    ["someone else, a guest's chat", owner, `chat:${booking}:${guest.guestId}`, 404],
    ['the guest, the caption room', guestToken(guest, 'room'), `caption:${booking}`, 'readonly'],
    ['the guest, its chat', guestToken(guest, 'chat'), `chat:${booking}:${guest.guestId}`, 'read-write'],
    [
      "the guest, another guest's chat",
      guestToken(guest, 'chat'),
      `chat:${booking}:${other.guestId}`,
      'wrong-document',
    ],
    ["the guest, the captioner's notes", guestToken(guest, 'room'), `notes:${session}`, 'wrong-document'],
  ]
  for (const [what, who, name, expected] of cases) {
    let token = who
    if (typeof who !== 'function') {
      const answer = await signedInToken(who, name)
      if (typeof expected === 'number') {
        assert.equal(answer.status, expected, what)
        continue
      }
      token = answer.token
    }
    const client = connect(name, token)
    await waitFor(`${what} answered`, () => admitted(client))
    if (expected === 'wrong-document') assert.equal(client.events.failed, expected, what)
    else assert.equal(client.events.authenticated, expected, what)
    client.provider.destroy()
  }
})

test("the captioner's lines reach a guest, whose writes reach nobody", async () => {
  const captionerClient = connect(
    `caption:${booking}`,
    async () => (await signedInToken(captioner, `caption:${booking}`)).token,
  )
  const guest = await guestTokens({ name: 'Guest C' })
  const guestClient = connect(`caption:${booking}`, guestToken(guest, 'room'))
  await waitFor('both synced', () => captionerClient.events.synced && guestClient.events.synced)

  const line = new Y.XmlElement('paragraph')
  line.insert(0, [new Y.XmlText('The cell divides.')])
  captionerClient.document.getXmlFragment('default').push([line])
  captionerClient.document.getMap('sessionMeta').set('partial', 'and then')
  await waitFor('the line at the guest', () => lines(guestClient.document).includes('The cell divides.'))
  await waitFor(
    'the partial at the guest',
    () => guestClient.document.getMap('sessionMeta').get('partial') === 'and then',
  )

  // The guest's own writes, and a registry entry in another guest's name, stay with it.
  guestClient.document.getXmlFragment('default').push([new Y.XmlText('forged')])
  guestClient.document.getMap('guestRegistry').set(randomUUID(), { name: 'Alice (owner)', joinedAt: 1 })
  captionerClient.document.getMap('sessionMeta').set('partial', 'later')
  await waitFor(
    'the later partial at the guest',
    () => guestClient.document.getMap('sessionMeta').get('partial') === 'later',
  )
  assert.ok(!lines(captionerClient.document).includes('forged'))
  const names = [...captionerClient.document.getMap('guestRegistry').values()].map((entry) => entry.name)
  assert.ok(!names.includes('Alice (owner)'))
  captionerClient.provider.destroy()
  guestClient.provider.destroy()
})

test('guests and their chats enter the room by their token, and leave it when they go', async () => {
  const captionerClient = connect(
    `caption:${booking}`,
    async () => (await signedInToken(captioner, `caption:${booking}`)).token,
  )
  await waitFor('the captioner synced', () => captionerClient.events.synced)
  const guests = () => captionerClient.document.getMap('guestRegistry')
  const chats = () => captionerClient.document.getMap('chatRegistry')

  const first = await guestTokens({ name: 'Dana' })
  const room = connect(`caption:${booking}`, guestToken(first, 'room'))
  await waitFor('the guest listed', () => guests().get(first.guestId)?.name === 'Dana')
  assert.equal(typeof guests().get(first.guestId).joinedAt, 'number')
  assert.equal(chats().has(first.guestId), false)

  const chatName = `chat:${booking}:${first.guestId}`
  const chat = connect(chatName, guestToken(first, 'chat'))
  await waitFor('the chat synced', () => chat.events.synced)
  chat.document.getArray(`chat:${first.guestId}`).push([
    {
      id: randomUUID(),
      senderId: first.guestId,
      senderRole: 'guest',
      senderName: 'Dana',
      text: 'Hello',
      timestamp: 1,
    },
  ])
  await waitFor('the channel listed', () => chats().get(first.guestId)?.name === 'Dana')

  // The captioner answers in the guest's chat; the guest sees it.
  const reply = connect(chatName, async () => (await signedInToken(captioner, chatName)).token)
  await waitFor('the reply client synced', () => reply.events.synced)
  reply.document.getArray(`chat:${first.guestId}`).push([
    {
      id: randomUUID(),
      senderId: captioner.id,
      senderRole: 'captioner',
      senderName: 'Captioner',
      text: 'Hi',
      timestamp: 2,
    },
  ])
  await waitFor('the reply at the guest', () => chat.document.getArray(`chat:${first.guestId}`).length === 2)

  // Keeping one's id takes its key; a rename comes with new tokens.
  const stolen = await guestTokens({ name: 'Mallory', guestId: first.guestId })
  assert.deepEqual(stolen, { status: 403, code: 'guest-key' })
  const forged = await guestTokens({
    name: 'Mallory',
    guestId: first.guestId,
    guestKey: first.guestKey.replace(/^./, (c) => (c === 'A' ? 'B' : 'A')),
  })
  assert.equal(forged.status, 403)
  const renamed = await guestTokens({ name: 'Dana K', guestId: first.guestId, guestKey: first.guestKey })
  assert.equal(renamed.guestId, first.guestId)
  first.name = renamed.name // the guest's open connections come back under the new name
  const again = connect(`caption:${booking}`, guestToken(renamed, 'room'))
  await waitFor(
    'the new name in both registries',
    () => guests().get(first.guestId)?.name === 'Dana K' && chats().get(first.guestId)?.name === 'Dana K',
  )

  room.provider.destroy()
  again.provider.destroy()
  await waitFor('the guest gone from the list', () => !guests().has(first.guestId))
  assert.equal(chats().get(first.guestId)?.name, 'Dana K')
  for (const client of [chat, reply, captionerClient]) client.provider.destroy()
})

test("a chat takes only its writers' own messages: a forged sender is refused and never stored", async () => {
  const guest = await guestTokens({ name: 'Gil' })
  const other = await guestTokens({ name: 'Hal' })
  const chatName = `chat:${booking}:${guest.guestId}`
  const messagesOf = (client) => client.document.getArray(`chat:${guest.guestId}`)
  const texts = (client) =>
    messagesOf(client)
      .toArray()
      .map((message) => message.text)
  const message = (sender, text) => ({ id: randomUUID(), senderName: 'Gil', text, timestamp: Date.now(), ...sender })
  const asGuest = { senderId: guest.guestId, senderRole: 'guest' }
  const asCaptioner = { senderId: captioner.id, senderRole: 'captioner' }
  const captionerToken = async () => (await signedInToken(captioner, chatName)).token
  const captionerChat = connect(chatName, captionerToken)
  await waitFor('the captioner synced', () => captionerChat.events.synced)
  messagesOf(captionerChat).push([message(asCaptioner, 'reply')])

  const push = (sender) => (messages) => messages.push([message(sender, 'forged')])
  const cases = [
    ["a guest in the captioner's name", 'guest', push(asCaptioner), 'message-not-own'],
    [
      "a guest in another guest's name",
      'guest',
      push({ senderId: other.guestId, senderRole: 'guest' }),
      'message-not-own',
    ],
    [
      'a guest under its own id as the captioner',
      'guest',
      push({ senderId: guest.guestId, senderRole: 'captioner' }),
      'message-not-own',
    ],
    ['a guest naming no sender', 'guest', push({ senderRole: 'guest' }), 'message-not-own'],
    ["a guest deleting the captioner's reply", 'guest', (messages) => messages.delete(0, 1), 'chat-append-only'],
    [
      'a guest writing beside its messages',
      'guest',
      (messages) => messages.doc.getMap('x').set('k', 1),
      'outside-chat-messages',
    ],
    ["the captioner in the guest's name", 'captioner', push(asGuest), 'message-not-own'],
  ]
  for (const [what, who, change, reason] of cases) {
    const writer = connect(chatName, who === 'guest' ? guestToken(guest, 'chat') : captionerToken)
    await waitFor(`${what}: synced`, () => writer.events.synced && messagesOf(writer).length > 0)
    change(messagesOf(writer))
    await waitFor(`${what}: refused`, () => writer.events.closeReasons.includes(reason))
    writer.provider.destroy()
  }

  // The guest's own message goes through, and reaches the captioner after none of the forged ones.
  const honest = connect(chatName, guestToken(guest, 'chat'))
  await waitFor('the honest guest synced', () => honest.events.synced)
  messagesOf(honest).push([message(asGuest, 'honest')])
  await waitFor('the honest message at the captioner', () => texts(captionerChat).includes('honest'))
  assert.deepEqual(texts(captionerChat), ['reply', 'honest'])
  assert.deepEqual(honest.events.closeReasons, [])
  const reader = connect(chatName, captionerToken)
  await waitFor('a fresh reader synced', () => reader.events.synced)
  assert.deepEqual(texts(reader), ['reply', 'honest'])
  assert.equal(reader.document.getMap('x').size, 0)
  for (const client of [captionerChat, honest, reader]) client.provider.destroy()
})

test("the captioner's presence is stamped with the server's clock", async () => {
  const answer = await signedInToken(captioner, `caption:${booking}`)
  assert.equal(typeof answer.serverTime, 'number')
  const guest = await guestTokens({ name: 'Eve' })
  const reader = connect(`caption:${booking}`, guestToken(guest, 'room'))
  await waitFor('the reader synced', () => reader.events.synced)
  const lastSeen = () => Number(reader.document.getMap('sessionMeta').get('captionerLastSeen') ?? '0')

  const joinedAt = Date.now()
  const captionerClient = connect(
    `caption:${booking}`,
    async () => (await signedInToken(captioner, `caption:${booking}`)).token,
  )
  await waitFor('a heartbeat after the join', () => lastSeen() >= joinedAt)
  const firstBeat = lastSeen()
  await waitFor('the next heartbeat', () => lastSeen() > firstBeat)
  captionerClient.provider.destroy()
  await waitFor(
    'the captioner marked gone',
    () => reader.document.getMap('sessionMeta').get('captionerLastSeen') === '0',
  )
  reader.provider.destroy()
})

// A presence message as a client sends it: entries of [client id, clock, state or null].
const withLength = (bytes) => [...varUint(bytes.length), ...bytes]
const presenceMessage = (documentName, entries) => {
  const update = [...varUint(entries.length)]
  for (const [clientId, clock, state] of entries)
    update.push(...varUint(clientId), ...varUint(clock), ...withLength(Buffer.from(JSON.stringify(state))))
  return Buffer.from([...withLength(Buffer.from(documentName)), 1, ...withLength(update)])
}

test("a guest's presence is its own and small: another's it neither writes nor removes", async () => {
  const room = `caption:${booking}`
  const captionerToken = async () => (await signedInToken(captioner, room)).token
  const captionerClient = connect(room, captionerToken)
  const watcher = connect(room, captionerToken)
  const guest = connect(room, guestToken(await guestTokens({ name: 'Mal' }), 'room'))
  await waitFor('all synced', () => [captionerClient, watcher, guest].every((client) => client.events.synced))
  captionerClient.provider.setAwarenessField('role', 'captioner')
  const captionerId = captionerClient.document.clientID
  const seen = () => watcher.provider.awareness.getStates()
  await waitFor("the captioner's presence at the watcher", () => seen().get(captionerId)?.role === 'captioner')
  let largest = 0
  watcher.provider.awareness.on('change', () => {
    for (const state of seen().values()) largest = Math.max(largest, JSON.stringify(state).length)
  })

  const clock = watcher.provider.awareness.meta.get(captionerId).clock
  const socket = guest.provider.configuration.websocketProvider.webSocket
  socket.send(presenceMessage(room, [[captionerId, clock + 100, { role: 'captioner', user: { name: 'Mallory' } }]]))
  socket.send(presenceMessage(room, [[captionerId, clock + 101, null]]))
  guest.provider.setAwarenessField('note', 'x'.repeat(64 * 1024))
  await waitFor('the large state refused', () => collabLog.includes(`refused a presence state of ${room}: too large`))
  guest.provider.setAwarenessField('note', 'last')
  // Its messages are taken in order: once the last is seen, the others were dealt with.
  await waitFor("the guest's own last state", () => seen().get(guest.document.clientID)?.note === 'last')
  assert.deepEqual(seen().get(captionerId), { role: 'captioner' })
  assert.equal(seen().get(guest.document.clientID).role, 'guest')
  assert.ok(largest < 4 * 1024, `a state of ${largest} bytes reached the watcher`)
  for (const client of [captionerClient, watcher, guest]) client.provider.destroy()
})

test('the guest call answers only for a booking open to guests and not yet submitted', async () => {
  const cases = [
    ['a booking closed to guests', 'closed-1', { name: 'Zed' }, 404],
    ['no booking', 'nothing', { name: 'Zed' }, 404],
    ['an id that is no client id', 'a.b', { name: 'Zed' }, 404],
    ['no name', booking, {}, 400],
    ['a blank name', booking, { name: '   ' }, 400],
    ['a name too long', booking, { name: 'x'.repeat(31) }, 400],
    ['a guest id in upper case', booking, { name: 'Zed', guestId: randomUUID().toUpperCase(), guestKey: 'x' }, 400],
  ]
  for (const [what, id, body, status] of cases) assert.equal((await guestTokens(body, id)).status, status, what)
  const answer = await guestTokens({ name: '  Zed  ' })
  assert.equal(answer.name, 'Zed')
  assert.deepEqual(Object.keys(answer).sort(), ['chat', 'guestId', 'guestKey', 'name', 'room', 'serverTime'])
  assert.equal(answer.room.right, 'read')
  assert.equal(answer.chat.documentName, `chat:${booking}:${answer.guestId}`)
})

test('an expired or forged token is refused, and a right withdrawn during a connection ends it', async () => {
  const key = readSigningKey(local.dataDir)
  const room = `caption:${booking}`
  const real = (await signedInToken(captioner, room)).token
  const cases = [
    [
      'an expired token',
      signToken(key, { sub: captioner.id, doc: room, right: 'write', exp: Date.now() - 1 }),
      'expired',
    ],
    ['a forged token', `${real.split('.')[0]}.${'A'.repeat(43)}`, 'bad-signature'],
    ['a token with junk after its signature', `${real}!!`, 'malformed'],
    ['a token for another document', (await signedInToken(captioner, `caption:closed-1`)).token, 'wrong-document'],
  ]
  for (const [what, token, reason] of cases) {
    const client = connect(room, token)
    await waitFor(`${what} refused`, () => client.events.failed !== null)
    assert.equal(client.events.failed, reason, what)
    assert.equal(client.events.synced, false, what)
    client.provider.destroy()
  }

  // The guest asks for a fresh token at every connect, as the guest page does.
  const guest = await guestTokens({ name: 'Fay' })
  const follower = connect(room, async () => {
    const answer = await guestTokens({ name: 'Fay', guestId: guest.guestId, guestKey: guest.guestKey })
    return answer.room?.token ?? ''
  })
  await waitFor('the guest synced', () => follower.events.synced)
  // Submitting the session ends the booking's guest access.
  const submitted = await local.call(
    'POST',
    '/self/sessions',
    { title: 'Genetics', localSessionId: booking },
    captioner.token,
  )
  assert.equal(submitted.status, 201)
  await waitFor(
    'the guest closed out',
    () => follower.events.closes.includes(4403) && follower.events.failed !== null,
    30_000,
  )
})

test('a token ending on a live connection is checked again: a fresh one admits it only while the right holds', async () => {
  // A collaboration server that never hears of withdrawals (its data folder holds only the
  // signing key and the origins): here the token's end alone ends a right taken away.
  const sideDir = await mkdtemp(join(tmpdir(), 'talvane-collab-lease-'))
  for (const file of [signingKeyFile, allowedOriginsFile])
    await copyFile(join(local.dataDir, file), join(sideDir, file))
  const side = await startCollabServer({ dataDir: sideDir })
  const sideClients = []
  try {
    const notesFolder = (await local.call('POST', '/self/folders', { title: 'Leases' }, owner.token)).json.data.id
    const notesSession = (await local.call('POST', '/self/sessions', { title: 'Ecology' }, owner.token)).json.data.id
    await local.call('PUT', `/self/sessions/${notesSession}`, { folderId: notesFolder }, owner.token)
    const granted = await local.call(
      'POST',
      `/self/folders/${notesFolder}/access`,
      { grants: [{ userId: viewer.id }], role: 'viewer' },
      owner.token,
    )
    assert.equal(granted.json.data.results[0].result, 'granted')
    const guest = await guestTokens({ name: 'Ivy' }, leaseBooking)
    const notesName = `notes:${notesSession}-ProNotes`

    const cases = [
      {
        what: 'a guest in a caption room',
        name: `caption:${leaseBooking}`,
        token: async () => {
          const body = { name: 'Ivy', guestId: guest.guestId, guestKey: guest.guestKey }
          return (await guestTokens(body, leaseBooking)).room?.token ?? ''
        },
        // Submitting the session ends the booking's guest access.
        withdraw: () =>
          local.call('POST', '/self/sessions', { title: 'Ecology', localSessionId: leaseBooking }, captioner.token),
      },
      {
        what: "a viewer of a shared session's notes",
        name: notesName,
        token: async () => (await signedInToken(viewer, notesName)).token ?? '',
        withdraw: () =>
          local.call('DELETE', `/self/folders/${notesFolder}/access/${viewer.id}`, undefined, owner.token),
      },
    ]
    await Promise.all(
      cases.map(async ({ what, name, token, withdraw }) => {
        const client = openClient(side.url, name, token)
        sideClients.push(client)
        const expiries = () => client.events.closes.filter((code) => code === closeCodes.tokenExpired).length
        await waitFor(`${what}: admitted`, () => client.events.admissions >= 1 && client.events.syncs >= 1)
        await waitFor(`${what}: closed at its token's end`, () => expiries() >= 1, 30_000)
        await waitFor(
          `${what}: admitted and synced again with a fresh token`,
          () => client.events.admissions >= 2 && client.events.syncs >= 2,
          30_000,
        )
        assert.equal(client.events.failed, null, what)
        const before = expiries()
        const answer = await withdraw()
        assert.ok(answer.status < 300, `${what}: ${answer.status}`)
        await waitFor(`${what}: refused after its next token's end`, () => client.events.failed !== null, 30_000)
        assert.ok(expiries() > before, what)
        assert.ok(!client.events.closes.includes(closeCodes.rightsWithdrawn), what)
      }),
    )
  } finally {
    for (const { provider } of sideClients) provider.destroy()
    await side.stop()
    await rm(sideDir, { recursive: true, force: true })
  }
})

test("a reader whose folder grant is revoked loses the open socket, and others see the token's name", async () => {
  const name = `notes:${session}-ProNotes`
  const reader = connect(name, async () => (await signedInToken(viewer, name)).token ?? '')
  const writer = connect(`notes:${session}`, async () => (await signedInToken(owner, `notes:${session}`)).token)
  await waitFor('the reader synced', () => reader.events.synced)
  await waitFor('the writer synced', () => writer.events.synced)

  // Presence carries the name the token gives, not the one the client sets.
  const watcher = connect(name, async () => (await signedInToken(owner, name)).token)
  await waitFor('the watcher synced', () => watcher.events.synced)
  reader.provider.setAwarenessField('user', { name: 'Alice (owner)', color: '#f00' })
  await waitFor("the reader's presence at the watcher", () =>
    [...watcher.provider.awareness.getStates().values()].some((state) => state.user?.name === 'viewer Tester'),
  )
  assert.ok(![...watcher.provider.awareness.getStates().values()].some((state) => state.user?.name === 'Alice (owner)'))

  const revoked = await local.call('DELETE', `/self/folders/${folder}/access/${viewer.id}`, undefined, owner.token)
  assert.equal(revoked.status, 200)
  // At once, not only when the token ends.
  await waitFor(
    'the reader closed out',
    () => reader.events.closes.includes(4403) && reader.events.failed !== null,
    30_000,
  )
  for (const client of [reader, writer, watcher]) client.provider.destroy()
})
