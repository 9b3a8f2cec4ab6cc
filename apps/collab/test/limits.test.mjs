// What one socket or one writer can make the collaboration server hold.
import assert from 'node:assert/strict'
import { randomUUID } from 'node:crypto'
import { spawn } from 'node:child_process'
import { readFileSync } from 'node:fs'
import { after, before, test } from 'node:test'
import { fileURLToPath } from 'node:url'
import WebSocket from 'ws'
import * as Y from 'yjs'
import { startCollabServer } from '../src/collabServer.mjs'
import { appOrigin, openClient, varUint, waitFor } from './collabClients.mjs'
import { listeningUrl, startLocalServer } from './localServer.mjs'

const MiB = 1024 * 1024
const KiB = 1024
const program = fileURLToPath(new URL('../src/main.mjs', import.meta.url))
let local
let owner
let session

// Peak resident memory of a process, from the kernel.
const peakBytes = (pid) => Number(/VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) * 1024

before(async () => {
  local = await startLocalServer()
  owner = await local.signUp('owner@example.com')
  session = (await local.call('POST', '/self/sessions', { title: 'Long lecture' }, owner.token)).json.data.id
})

after(async () => {
  await local?.stop()
})

/** talvane-collab as it ships, in a process of its own, on the local server's data folder. */
async function startCollabProcess(dataDir = local.dataDir) {
  const child = spawn(process.execPath, [program, '--data-dir', dataDir, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  })
  const url = await listeningUrl(child, 'ws', 'talvane-collab')
  const stop = async () => {
    const exited = new Promise((resolve) => child.once('exit', resolve))
    child.kill('SIGTERM')
    await exited
  }
  return { url, peak: () => peakBytes(child.pid), stop }
}

/** A raw socket from `origin` (null: none); resolves once open, or rejects with the HTTP status of a refused upgrade. */
function openSocket(url, origin = appOrigin) {
  const socket = new WebSocket(url, origin === null ? {} : { origin })
  return new Promise((resolve, reject) => {
    socket.once('open', () => {
      socket.on('error', () => {})
      resolve(socket)
    })
    socket.once('unexpected-response', (request, response) =>
      reject(Object.assign(new Error('refused'), { status: response.statusCode })),
    )
    socket.once('error', reject)
  })
}
const closed = (socket) =>
  socket.readyState === WebSocket.CLOSED
    ? Promise.resolve(null)
    : new Promise((resolve) => socket.once('close', (code) => resolve(code)))

// A note of its own for each test: a recording's, which the first user to ask claims.
const freshNote = () => `notes:${randomUUID()}`

// A Hocuspocus message for one document: its name, its type (0 sync, 1 presence), its body.
const frame = (documentName, type, body) =>
  Buffer.concat([Buffer.from([documentName.length]), Buffer.from(documentName), Buffer.from([type]), body])

test('before any token, a socket is held to one small message and a few seconds', async () => {
  const collab = await startCollabProcess()
  try {
    const name = `notes:${session}`
    const cases = [
      ['a message past every limit', 1, (socket) => socket.send(Buffer.alloc(90 * MiB, 1)), [1009]],
      ['a message past the first one', 15, (socket) => socket.send(Buffer.alloc(MiB, 1)), [1009]],
      [
        'a message past the first one, in frames each under it',
        15,
        (socket) => {
          for (let i = 0; i < 64; i += 1) socket.send(Buffer.alloc(16 * KiB, 1), { fin: i === 63 })
        },
        [1009],
      ],
      [
        'messages waiting for a token that never comes',
        15,
        (socket) => {
          for (let i = 0; i < 100; i += 1) socket.send(frame(name, 0, Buffer.alloc(48 * KiB, 1)))
        },
        null,
      ],
      ['nothing at all', 15, () => {}, null],
    ]
    await Promise.all(
      cases.flatMap(([what, count, act, codes]) =>
        Array.from({ length: count }, async () => {
          const socket = await openSocket(collab.url)
          const end = closed(socket)
          act(socket)
          const code = await end
          if (codes) assert.ok(codes.includes(code), `${what}: closed with ${code}`)
        }),
      ),
    )
    // The server still serves.
    const client = openClient(collab.url, name, await local.documentToken(owner, name))
    await waitFor('a writer admitted after the refusals', () => client.events.synced)
    client.provider.destroy()
    assert.ok(collab.peak() < 150 * MiB, `peak ${Math.round(collab.peak() / MiB)} MiB`)
  } finally {
    await collab.stop()
  }
})

test('sockets are taken only from the pages the local server serves', async () => {
  const collab = await startCollabServer({ dataDir: local.dataDir })
  const elsewhere = await startLocalServer({ args: ['--allowed-origin', 'http://site.example'] })
  const collabElsewhere = await startCollabServer({ dataDir: elsewhere.dataDir })
  try {
    const cases = [
      ['the desktop app', collab, appOrigin, null],
      ['the guest pages', collab, 'http://127.0.0.1:5173', null],
      ['another site', collab, 'http://evil.example', 403],
      ['no page at all', collab, null, 403],
      ['the one site a local server allows', collabElsewhere, 'http://site.example', null],
      ['the desktop app, where the local server allows only a site', collabElsewhere, appOrigin, 403],
    ]
    for (const [what, server, origin, status] of cases) {
      const opened = openSocket(server.url, origin)
      if (status === null) (await opened).close()
      else await assert.rejects(opened, (error) => error.status === status, what)
    }
  } finally {
    await Promise.all([collab.stop(), collabElsewhere.stop()])
    await elsewhere.stop()
  }
})

test('a socket that does not read is dropped, by its queue or by its silence, and one that reads stays', async () => {
  const cases = [
    {
      what: 'a reader whose queue passes its bound',
      options: { limits: { sendQueueBytes: MiB, documentBytes: 64 * MiB }, times: { readMs: 60_000 } },
      // In steps the writer sees answered, until the server has more for the reader than
      // the kernel's socket buffers and the bound take.
      act: async (writer, dropped) => {
        for (let step = 0; step < 64 && !dropped(); step += 1) {
          for (let i = 0; i < 8; i += 1) writer.document.getText('t').insert(0, 'x'.repeat(64 * KiB))
          await waitFor('the step answered', () => writer.provider.unsyncedChanges === 0)
        }
      },
      reason: 'too much waits to be sent to it',
    },
    {
      what: 'a reader that sends now and then but reads nothing',
      options: { times: { readMs: 300 } },
      act: async (writer, dropped, reader) => {
        for (let beat = 0; !dropped(); beat += 1) {
          reader.provider.setAwarenessField('beat', beat)
          await new Promise((resolve) => setTimeout(resolve, 100))
        }
      },
      reason: 'it does not read what it is sent',
    },
  ]
  for (const { what, options, act, reason } of cases) {
    const lines = []
    const collab = await startCollabServer({ dataDir: local.dataDir, log: (line) => lines.push(line), ...options })
    const name = freshNote()
    const token = () => local.documentToken(owner, name)
    try {
      const writer = openClient(collab.url, name, token)
      const reader = openClient(collab.url, name, token)
      await waitFor(`${what}: both synced`, () => writer.events.synced && reader.events.synced)
      const socket = reader.provider.configuration.websocketProvider.webSocket
      socket.pause()
      const end = closed(socket)
      const dropped = () => lines.some((line) => line.startsWith('dropped a socket'))
      await act(writer, dropped, reader)
      assert.deepEqual(
        lines.filter((line) => line.startsWith('dropped')),
        [`dropped a socket: ${reason}`],
        what,
      )
      socket.resume()
      await end
      assert.deepEqual(writer.events.closes, [], `${what}: the writer reads, and stays`)
      for (const client of [writer, reader]) client.provider.destroy()
    } finally {
      await collab.stop()
    }
  }
})

test('presence states past their bound are refused, so a peer that never reads holds none of them', async () => {
  const collab = await startCollabProcess()
  try {
    const name = freshNote()
    const token = () => local.documentToken(owner, name)
    const [sender, idle, watcher] = [0, 1, 2].map(() => openClient(collab.url, name, token))
    await waitFor('all synced', () => [sender, idle, watcher].every((client) => client.events.synced))
    const idleSocket = idle.provider.configuration.websocketProvider.webSocket
    idleSocket.pause()
    const states = () => [...watcher.provider.awareness.getStates().values()]
    const big = 'x'.repeat(2 * MiB)
    for (let i = 0; i < 100; i += 1) sender.provider.setAwarenessField('note', `${i}${big}`)
    sender.provider.setAwarenessField('note', 'small')
    await waitFor('the small state at the watcher', () => states().some((state) => state.note === 'small'))
    assert.ok(!states().some((state) => state.note?.length > 4 * KiB))
    assert.ok(collab.peak() < 150 * MiB, `peak ${Math.round(collab.peak() / MiB)} MiB`)
    idleSocket.resume()
    for (const client of [sender, idle, watcher]) client.provider.destroy()
  } finally {
    await collab.stop()
  }
})

test('a writer cannot grow a note past the document limit', async () => {
  const documentBytes = 256 * 1024
  const collab = await startCollabServer({ dataDir: local.dataDir, limits: { documentBytes } })
  try {
    const name = freshNote()
    const writer = openClient(collab.url, name, () => local.documentToken(owner, name))
    await waitFor('the writer synced', () => writer.events.synced)
    for (let i = 0; i < 40; i += 1) writer.document.getText('t').insert(0, 'x'.repeat(16 * 1024))
    await waitFor('the writer closed out', () => writer.events.closes.length > 0)
    writer.provider.destroy()

    const reader = openClient(collab.url, name, await local.documentToken(owner, name))
    await waitFor('the reader synced', () => reader.events.synced)
    const stored = reader.document.getText('t').length
    assert.ok(stored > 0 && stored <= documentBytes, `${stored} characters stored`)
    reader.provider.destroy()
  } finally {
    await collab.stop()
  }
})

test('updates the server holds for changes they wait on count against the document limit', async () => {
  const collab = await startCollabServer({ dataDir: local.dataDir, limits: { documentBytes: 64 * KiB } })
  try {
    const name = freshNote()
    const writer = openClient(collab.url, name, () => local.documentToken(owner, name))
    await waitFor('the writer synced', () => writer.events.synced)
    const socket = writer.provider.configuration.websocketProvider.webSocket
    // Each goes on from a letter the server never gets: it is held, and applies nothing.
    for (let i = 0; i < 10; i += 1) {
      const elsewhere = new Y.Doc()
      elsewhere.getText('t').insert(0, 'a')
      const before = Y.encodeStateVector(elsewhere)
      elsewhere.getText('t').insert(1, 'x'.repeat(16 * KiB))
      const update = Y.encodeStateAsUpdate(elsewhere, before)
      socket.send(frame(name, 0, Buffer.concat([Buffer.from([2, ...varUint(update.length)]), update])))
    }
    await waitFor('the writer closed out', () => writer.events.closes.length > 0)
    writer.provider.destroy()
  } finally {
    await collab.stop()
  }
})

test('a note at its limit takes writes again once what filled it is deleted', async () => {
  const documentBytes = 64 * 1024
  const collab = await startCollabServer({ dataDir: local.dataDir, limits: { documentBytes } })
  try {
    const name = freshNote()
    const token = () => local.documentToken(owner, name)
    // The editor stays connected throughout, so that the server keeps the same document open.
    const [filler, editor] = [0, 1].map(() => openClient(collab.url, name, token))
    await waitFor('both synced', () => filler.events.synced && editor.events.synced)
    for (let i = 0; i < 8; i += 1) filler.document.getText('t').insert(0, 'x'.repeat(16 * KiB))
    await waitFor('the filler closed out', () => filler.events.closes.length > 0)
    filler.provider.destroy()
    const reader = openClient(collab.url, name, token)
    await waitFor('the reader synced', () => reader.events.synced)
    const text = editor.document.getText('t')
    await waitFor('the editor has all that was stored', () => text.length === reader.document.getText('t').length)
    reader.provider.destroy()

    text.delete(0, text.length)
    text.insert(0, 'y'.repeat(16 * KiB))
    await waitFor('the edit answered', () => editor.provider.unsyncedChanges === 0 || editor.events.closes.length > 0)
    assert.deepEqual(editor.events.closes, [], 'the editor was not closed out')
    const later = openClient(collab.url, name, token)
    await waitFor(
      'the edit stored',
      () => later.events.synced && later.document.getText('t').toString() === text.toString(),
    )
    for (const client of [editor, later]) client.provider.destroy()
  } finally {
    await collab.stop()
  }
})
