// Rights taken away on the local server close the open connections that held them at
// once, well inside the token's lifetime, and the reconnect is refused.
import assert from 'node:assert/strict'
import { appendFileSync, statSync } from 'node:fs'
import { join } from 'node:path'
import { randomUUID } from 'node:crypto'
import { after, before, test } from 'node:test'
import { closeCodes, rightsWithdrawnFile, startCollabServer } from '../src/collabServer.mjs'
import { openClient, waitFor } from './collabClients.mjs'
import { startLocalServer } from './localServer.mjs'

// Longer than any test runs: a socket closed here was closed by a withdrawal.
const tokenSeconds = 600
const maxFileBytes = 64 * 1024
let local
let collab
let captioner
let owner
let viewer
const clients = []

function connect(name, token) {
  const client = openClient(collab.url, name, token)
  clients.push(client)
  return client
}

// A client of a signed-in account that asks for a fresh token at every connect.
const signedIn = (account, name) =>
  connect(name, async () => {
    const { status, json } = await local.call('POST', '/self/documents/token', { documentName: name }, account.token)
    return status === 200 ? json.data.token : ''
  })

const guestOf = async (booking) => {
  const { json } = await local.call('POST', `/sessions/${booking}/guest-token`, { name: 'Guest' })
  const { guestId, guestKey } = json.data
  return async () => {
    const { status, json } = await local.call('POST', `/sessions/${booking}/guest-token`, {
      name: 'Guest',
      guestId,
      guestKey,
    })
    return status === 200 ? json.data.room.token : ''
  }
}

// A folder shared with the viewer holding two of the owner's sessions.
async function sharedFolder() {
  const folder = (await local.call('POST', '/self/folders', { title: 'Course' }, owner.token)).json.data.id
  const sessions = []
  for (const title of ['Cell biology', 'Genetics']) {
    const id = (await local.call('POST', '/self/sessions', { title }, owner.token)).json.data.id
    assert.equal((await local.call('PUT', `/self/sessions/${id}`, { folderId: folder }, owner.token)).status, 200)
    sessions.push(id)
  }
  const granted = await local.call(
    'POST',
    `/self/folders/${folder}/access`,
    { grants: [{ userId: viewer.id }], role: 'viewer' },
    owner.token,
  )
  assert.equal(granted.json.data.results[0].result, 'granted')
  return { folder, sessions }
}

before(async () => {
  local = await startLocalServer({ args: ['--document-token-ttl', String(tokenSeconds)] })
  collab = await startCollabServer({ dataDir: local.dataDir })
  captioner = await local.signUp('captioner@example.com')
  owner = await local.signUp('owner@example.com')
  viewer = await local.signUp('viewer@example.com')
  const seeded = await local.call('POST', '/__test/seed', {
    bookings: ['live-a', 'live-b', 'live-c'].map((id) => ({
      id,
      captioner: captioner.email,
      name: 'Live',
      openToGuests: true,
    })),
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
})

after(async () => {
  for (const { provider } of clients) provider.destroy()
  await collab?.stop()
  await local?.stop()
})

// Lines the collaboration server has read, naming nobody, up to the file's bound.
function fillWithdrawals() {
  const file = join(local.dataDir, rightsWithdrawnFile)
  const line = `${Date.now()} nobody-${'x'.repeat(40)}\n`
  appendFileSync(file, line.repeat(Math.ceil(maxFileBytes / line.length)))
}

test('each way a right is taken away closes the sockets that held it, and only those', async () => {
  const cases = [
    {
      what: 'a folder grant revoked',
      async open() {
        const { folder, sessions } = await sharedFolder()
        const loses = signedIn(viewer, `notes:${sessions[0]}-ProNotes`)
        const keeps = signedIn(owner, `notes:${sessions[0]}`)
        const revoke = () => local.call('DELETE', `/self/folders/${folder}/access/${viewer.id}`, undefined, owner.token)
        return { loses, keeps, revoke }
      },
    },
    {
      what: 'a folder no longer shared',
      async open() {
        const { folder, sessions } = await sharedFolder()
        const loses = signedIn(viewer, `notes:${sessions[1]}.aiNotes`)
        const keeps = signedIn(owner, `notes:${sessions[1]}-ProNotes`)
        const revoke = () => local.call('PUT', `/self/folders/${folder}`, { isShared: false }, owner.token)
        return { loses, keeps, revoke }
      },
    },
    {
      what: 'a session moved out of the shared folder',
      async open() {
        const { sessions } = await sharedFolder()
        const loses = signedIn(viewer, `notes:${sessions[0]}-${viewer.id}`)
        const keeps = signedIn(viewer, `notes:${sessions[1]}-ProNotes`)
        const revoke = () => local.call('PUT', `/self/sessions/${sessions[0]}`, { folderId: null }, owner.token)
        return { loses, keeps, revoke }
      },
    },
    {
      what: 'a booking submitted, closing it to guests',
      async open() {
        const loses = connect('caption:live-a', await guestOf('live-a'))
        const keeps = signedIn(captioner, 'caption:live-a')
        const revoke = () =>
          local.call('POST', '/self/sessions', { title: 'Live', localSessionId: 'live-a' }, captioner.token)
        return { loses, keeps, revoke }
      },
    },
    {
      what: 'a grant revoked once the file has reached its bound',
      async open() {
        fillWithdrawals()
        const { folder, sessions } = await sharedFolder()
        const loses = signedIn(viewer, `notes:${sessions[0]}-ProNotes`)
        const keeps = connect('caption:live-b', await guestOf('live-b'))
        const revoke = () => local.call('DELETE', `/self/folders/${folder}/access/${viewer.id}`, undefined, owner.token)
        return { loses, keeps, revoke }
      },
    },
  ]
  for (const { what, open } of cases) {
    const { loses, keeps, revoke } = await open()
    await waitFor(`${what}: both synced`, () => loses.events.synced && keeps.events.synced)
    const answer = await revoke()
    assert.ok(answer.status < 300, `${what}: ${answer.status}`)
    await waitFor(
      `${what}: the holder closed and refused`,
      () => loses.events.closes.includes(closeCodes.rightsWithdrawn) && loses.events.failed !== null,
    )
    assert.deepEqual(keeps.events.closes, [], `${what}: the other connection stays`)
    assert.ok(statSync(join(local.dataDir, rightsWithdrawnFile)).size < maxFileBytes, what)
    for (const client of [loses, keeps]) client.provider.destroy()
  }
})

// What the collaboration server answers a token: "admitted", or the reason it refused it.
async function answerTo(name, token) {
  const client = connect(name, token)
  await waitFor(`an answer for ${name}`, () => client.events.authenticated !== null || client.events.failed !== null)
  client.provider.destroy()
  return client.events.failed ?? 'admitted'
}

test('a token issued before its right was taken away is refused, also once the server restarts', async () => {
  const { folder, sessions } = await sharedFolder()
  const recording = `notes:${randomUUID()}`
  const names = {
    proNotes: `notes:${sessions[0]}-ProNotes`,
    personal: `notes:${sessions[0]}-${viewer.id}`,
    room: 'caption:live-c',
  }
  const guest = (await local.call('POST', '/sessions/live-c/guest-token', { name: 'Guest' })).json.data
  const tokens = {
    proNotes: await local.documentToken(viewer, names.proNotes),
    personal: await local.documentToken(viewer, names.personal),
    recording: await local.documentToken(viewer, recording),
    owners: await local.documentToken(owner, `notes:${sessions[0]}`),
    captioners: await local.documentToken(captioner, names.room),
  }
  // Open sockets that close once the collaboration server has read the withdrawals.
  const readers = [connect(names.proNotes, tokens.proNotes), connect(names.room, guest.room.token)]
  await waitFor('the readers synced', () => readers.every((client) => client.events.synced))

  const revoked = await local.call('DELETE', `/self/folders/${folder}/access/${viewer.id}`, undefined, owner.token)
  assert.equal(revoked.status, 200)
  const submitted = await local.call(
    'POST',
    '/self/sessions',
    { title: 'Live', localSessionId: 'live-c' },
    captioner.token,
  )
  assert.equal(submitted.status, 201)
  await waitFor('the readers closed', () =>
    readers.every((client) => client.events.closes.includes(closeCodes.rightsWithdrawn)),
  )
  for (const client of readers) client.provider.destroy()

  const cases = [
    ["the viewer's professional notes", names.proNotes, tokens.proNotes, 'rights-withdrawn'],
    ["the viewer's own notes on the session", names.personal, tokens.personal, 'rights-withdrawn'],
    // The withdrawal names the viewer: every older token of theirs goes, and a fresh one admits.
    ["the viewer's recording", recording, tokens.recording, 'rights-withdrawn'],
    ["the viewer's recording, a fresh token", recording, () => local.documentToken(viewer, recording), 'admitted'],
    ["the guest's caption room", names.room, guest.room.token, 'rights-withdrawn'],
    ["the guest's chat", guest.chat.documentName, guest.chat.token, 'rights-withdrawn'],
    ["the owner's notes, named by neither", `notes:${sessions[0]}`, tokens.owners, 'admitted'],
    ["the captioner's caption room, not a guest's", names.room, tokens.captioners, 'admitted'],
  ]
  for (const restarted of [false, true]) {
    if (restarted) {
      await collab.stop()
      collab = await startCollabServer({ dataDir: local.dataDir })
    }
    for (const [what, name, token, expected] of cases)
      assert.equal(await answerTo(name, token), expected, `${what}${restarted ? ', after a restart' : ''}`)
  }
  assert.equal(
    (await local.call('POST', '/self/documents/token', { documentName: names.proNotes }, viewer.token)).status,
    404,
  )
})
