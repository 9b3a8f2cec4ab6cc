// A caption room under a crowd of guests who come, chat once and go.
import assert from 'node:assert/strict'
import { randomUUID } from 'node:crypto'
import { after, before, test } from 'node:test'
import * as Y from 'yjs'
import { startCollabServer } from '../src/collabServer.mjs'
import { readSigningKey } from '../src/documentTokens.mjs'
import { openClient, signToken, waitFor } from './collabClients.mjs'
import { startLocalServer } from './localServer.mjs'

const booking = 'crowd-1'
const room = `caption:${booking}`
let local
let captioner

before(async () => {
  // Tokens outlast the crowd, so that the captioner's socket closes only if the crowd closes it.
  local = await startLocalServer({ args: ['--document-token-ttl', '3600'] })
  captioner = await local.signUp('captioner@example.com')
  const seeded = await local.call('POST', '/__test/seed', {
    bookings: [{ id: booking, captioner: captioner.email, name: 'Crowd', openToGuests: true }],
  })
  assert.equal(seeded.status, 200)
})

after(async () => {
  await local?.stop()
})

test("5,000 guests who join, chat and leave leave the room bounded and the captioner's transcript growing", async () => {
  const documentBytes = 64 * 1024
  const lines = []
  const collab = await startCollabServer({
    dataDir: local.dataDir,
    limits: { documentBytes },
    times: { guestGoneMs: 50 },
    log: (line) => lines.push(line),
  })
  const open = []
  const connect = (name, token) => {
    const client = openClient(collab.url, name, token)
    open.push(client)
    return client
  }
  try {
    const captionerClient = connect(room, () => local.documentToken(captioner, room))
    await waitFor('the captioner synced', () => captionerClient.events.synced)
    const transcript = () => captionerClient.document.getXmlFragment('default')
    let said = 0
    const say = () => {
      const line = new Y.XmlElement('paragraph')
      line.insert(0, [new Y.XmlText(`Line ${(said += 1)}.`)])
      transcript().push([line])
    }

    // Guests the local server would let in only over hours: tokens signed here.
    const key = readSigningKey(local.dataDir)
    const tokenOf = (guestId, doc, right) =>
      signToken(key, { sub: guestId, doc, right, exp: Date.now() + 600_000, name: 'Guest', role: 'guest' })
    async function visit() {
      const guestId = randomUUID()
      const chatName = `chat:${booking}:${guestId}`
      const guest = connect(room, tokenOf(guestId, room, 'read'))
      const chat = connect(chatName, tokenOf(guestId, chatName, 'write'))
      await waitFor('a guest synced', () => guest.events.synced && chat.events.synced)
      chat.document
        .getArray(`chat:${guestId}`)
        .push([
          { id: randomUUID(), senderId: guestId, senderRole: 'guest', senderName: 'Guest', text: 'Hi', timestamp: 1 },
        ])
      await waitFor("a guest's message stored", () => chat.provider.unsyncedChanges === 0)
      for (const client of [guest, chat]) {
        client.provider.destroy()
        open.splice(open.indexOf(client), 1)
      }
    }
    const guests = 5_000
    const together = 50
    for (let first = 0; first < guests; first += together) {
      await Promise.all(Array.from({ length: together }, visit))
      say()
    }

    const listed = () => captionerClient.document.getMap('guestRegistry')
    await waitFor('every guest gone from the list', () => listed().size === 0, 60_000)
    say()
    await waitFor("the captioner's lines stored", () => captionerClient.provider.unsyncedChanges === 0)
    assert.deepEqual(captionerClient.events.closes, [], 'the captioner was never cut off')

    // A guest arriving now, through the local server, gets the whole transcript, in a room
    // within its limit.
    const { json } = await local.call('POST', `/sessions/${booking}/guest-token`, { name: 'Late' })
    const late = connect(room, json.data.room.token)
    await waitFor('the late guest has every line', () => late.document.getXmlFragment('default').length === said)
    assert.ok(Y.encodeStateAsUpdate(late.document).byteLength <= documentBytes)
    assert.ok(lines.includes(`${room} lists no more guests: its registries have reached their share`))
    assert.ok(late.document.getMap('chatRegistry').size < guests)
  } finally {
    for (const { provider } of open) provider.destroy()
    await collab.stop()
  }
})
