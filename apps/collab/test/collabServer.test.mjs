// The collaboration server with the real local server's tokens, through real providers.
import assert from 'node:assert/strict'
import { randomUUID } from 'node:crypto'
import { after, before, test } from 'node:test'
import { caretPalette } from '../src/caretColours.mjs'
import { startCollabServer } from '../src/collabServer.mjs'
import { readSigningKey } from '../src/documentTokens.mjs'
import { openClient, signToken, waitFor } from './collabClients.mjs'
import { startLocalServer } from './localServer.mjs'

let local
let collab
let owner
let viewer
let session

const open = []
function connect(name, token) {
  const client = openClient(collab.url, name, token)
  open.push(client.provider)
  return { ...client, text: () => client.document.getText('t').toString() }
}

before(async () => {
  local = await startLocalServer()
  collab = await startCollabServer({ dataDir: local.dataDir })
  owner = await local.signUp('owner@example.com')
  viewer = await local.signUp('viewer@example.com')
  const created = await local.call('POST', '/self/sessions', { title: 'Cell biology' }, owner.token)
  session = created.json.data.id
})

after(async () => {
  for (const provider of open) provider.destroy()
  await collab?.stop()
  await local?.stop()
})

test('two writers on one note converge', async () => {
  const name = `notes:${session}`
  const a = connect(name, await local.documentToken(owner, name))
  const b = connect(name, await local.documentToken(owner, name))
  await waitFor('both synced', () => a.events.synced && b.events.synced)
  a.document.getText('t').insert(0, 'alpha ')
  b.document.getText('t').insert(0, 'beta ')
  await waitFor('the same text', () => a.text() === b.text() && a.text().length === 'alpha beta '.length)
  assert.equal(a.events.authenticated, 'read-write')
})

test('a read-only token reads but its writes never reach the document', async () => {
  const name = `notes:${session}.aiNotes`
  const key = readSigningKey(local.dataDir)
  // Nobody may write AI notes through the editor; put content there with a token of our own making.
  const writer = connect(name, signToken(key, { sub: owner.id, doc: name, right: 'write', exp: Date.now() + 60_000 }))
  await waitFor('the writer synced', () => writer.events.synced)
  writer.document.getText('t').insert(0, 'summary')

  const reader = connect(name, await local.documentToken(owner, name))
  await waitFor('the reader sees the summary', () => reader.text() === 'summary')
  assert.equal(reader.events.authenticated, 'readonly')
  reader.document.getText('t').insert(0, 'forged ')
  writer.document.getText('t').insert(7, '!')
  await waitFor("the writer's later change reaches the reader", () => reader.text().endsWith('summary!'))
  assert.equal(writer.text(), 'summary!')
})

test('two users on one note show two names and two colours, whatever their clients ask', async () => {
  // The professional notes: their note-taker writes them, the session's owner reads them.
  const name = `notes:${session}-ProNotes`
  const seeded = await local.call('POST', '/__test/seed', {
    assignments: [{ orderId: randomUUID(), session, noteTaker: viewer.email }],
  })
  assert.equal(seeded.status, 200)
  const ownerWindows = [
    connect(name, await local.documentToken(owner, name)),
    connect(name, await local.documentToken(owner, name)),
  ]
  const noteTaker = connect(name, await local.documentToken(viewer, name))
  const watcher = connect(name, await local.documentToken(owner, name))
  await waitFor('all synced', () => [...ownerWindows, noteTaker, watcher].every((client) => client.events.synced))
  for (const client of [...ownerWindows, noteTaker])
    client.provider.setAwarenessField('user', { name: 'Mallory', color: '#000000' })
  const seen = () =>
    [...watcher.provider.awareness.getStates()]
      .filter(([clientId, state]) => clientId !== watcher.document.clientID && state.user)
      .map(([, state]) => state.user)
  await waitFor(
    'three windows present at the watcher',
    () => seen().filter((user) => user.name !== 'Mallory').length === 3,
  )
  const colourOf = (userName) => [
    ...new Set(
      seen()
        .filter((user) => user.name === userName)
        .map((user) => user.color),
    ),
  ]
  const [ownerColours, noteTakerColours] = [colourOf('owner Tester'), colourOf('viewer Tester')]
  assert.equal(ownerColours.length, 1, "one colour in every one of the owner's windows")
  assert.equal(noteTakerColours.length, 1)
  assert.notEqual(ownerColours[0], noteTakerColours[0])
  for (const colour of [...ownerColours, ...noteTakerColours]) assert.ok(caretPalette.includes(colour), colour)
})

test('refused tokens never sync the document', async () => {
  const name = `notes:${session}`
  const mine = connect(name, await local.documentToken(owner, name))
  await waitFor('the owner synced', () => mine.events.synced)
  mine.document.getText('t').insert(0, 'private ')

  // The local server refuses a token for another user's note outright.
  await assert.rejects(local.documentToken(viewer, name), /403|404/)

  const viewerToken = await local.documentToken(viewer, `notes:${randomUUID()}`)
  const key = readSigningKey(local.dataDir)
  const cases = [
    ['a token for another document', viewerToken, 'wrong-document'],
    ['an expired token', signToken(key, { sub: owner.id, doc: name, right: 'write', exp: Date.now() - 1 }), 'expired'],
    ['the old shared key', 'demo-passkey', 'malformed'],
  ]
  for (const [what, token, reason] of cases) {
    const intruder = connect(name, token)
    await waitFor(`${what} refused`, () => intruder.events.failed !== null)
    assert.equal(intruder.events.failed, reason, what)
    assert.equal(intruder.events.synced, false, what)
    assert.equal(intruder.text(), '', what)
  }
})

test('documents outlive the collaboration server', async () => {
  // A recording's notes, before its session exists.
  const name = `notes:${randomUUID()}`
  const first = connect(name, await local.documentToken(viewer, name))
  await waitFor('synced', () => first.events.synced)
  first.document.getText('t').insert(0, 'kept')
  await waitFor('stored on the server', () => first.provider.unsyncedChanges === 0)
  first.provider.destroy()
  await collab.stop()
  collab = await startCollabServer({ dataDir: local.dataDir })
  const second = connect(name, await local.documentToken(viewer, name))
  await waitFor('the stored note', () => second.text() === 'kept')
})
