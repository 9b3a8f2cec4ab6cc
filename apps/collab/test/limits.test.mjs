// What one socket or one writer can make the collaboration server hold.
import assert from 'node:assert/strict'
import { spawn } from 'node:child_process'
import { readFileSync } from 'node:fs'
import { after, before, test } from 'node:test'
import { fileURLToPath } from 'node:url'
import WebSocket from 'ws'
import { startCollabServer } from '../src/collabServer.mjs'
import { appOrigin, openClient, waitFor } from './collabClients.mjs'
import { startLocalServer } from './localServer.mjs'

const MiB = 1024 * 1024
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

test('large messages before any token are refused without the server growing past 150 MiB', async () => {
  const child = spawn(process.execPath, [program, '--data-dir', local.dataDir, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  })
  try {
    const url = await new Promise((resolve, reject) => {
      let out = ''
      child.stdout.on('data', (chunk) => {
        out += chunk
        const match = /listening on (ws:\/\/127\.0\.0\.1:\d+)/.exec(out)
        if (match) resolve(match[1])
      })
      child.once('exit', (code) => reject(new Error(`talvane-collab exited with ${code}`)))
    })
    // Far past any message's limit, and past what a socket may send before its token.
    for (const size of [90 * MiB, MiB]) {
      const socket = new WebSocket(url, { origin: appOrigin })
      await new Promise((resolve, reject) => {
        socket.once('open', resolve)
        socket.once('error', reject)
      })
      const closed = new Promise((resolve) => socket.once('close', (code) => resolve(code)))
      socket.on('error', () => {})
      socket.send(Buffer.alloc(size, 1))
      assert.equal(await closed, 1009, `${size} bytes`)
    }
    // The server still serves.
    const client = openClient(url, `notes:${session}`, await local.documentToken(owner, `notes:${session}`))
    await waitFor('a writer admitted after the refusal', () => client.events.synced)
    client.provider.destroy()
    assert.ok(peakBytes(child.pid) < 150 * MiB, `peak ${Math.round(peakBytes(child.pid) / MiB)} MiB`)
  } finally {
    const exited = new Promise((resolve) => child.once('exit', resolve))
    child.kill('SIGTERM')
    await exited
  }
})

test('a writer cannot grow a note past the document limit', async () => {
  const documentBytes = 256 * 1024
  const collab = await startCollabServer({ dataDir: local.dataDir, limits: { documentBytes } })
  try {
    const name = `notes:${session}`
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
