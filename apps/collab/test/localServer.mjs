// The real local API server for the collaboration server's tests: a fresh data folder,
// test controls and fast hashing, on a free port.
import { spawn } from 'node:child_process'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'

/** The address a server just spawned says it listens on; if it exits first, what it wrote to standard error. */
export function listeningUrl(child, scheme, program) {
  let log = ''
  child.stderr.on('data', (chunk) => (log += chunk))
  return new Promise((resolve, reject) => {
    let out = ''
    child.stdout.on('data', (chunk) => {
      out += chunk
      const match = new RegExp(`listening on (${scheme}://127\\.0\\.0\\.1:\\d+)`).exec(out)
      if (match) resolve(match[1])
    })
    child.once('exit', (code) => reject(new Error(`${program} exited with ${code}:\n${log}`)))
  })
}

export async function startLocalServer({ binary = process.env.TALVANE_SERVER_BINARY, args = [] } = {}) {
  if (!binary) throw new Error('TALVANE_SERVER_BINARY must name the talvane-server program')
  const dataDir = await mkdtemp(join(tmpdir(), 'talvane-collab-test-'))
  const child = spawn(binary, ['--port', '0', '--data-dir', dataDir, '--test-controls', '--fast-hashing', ...args], {
    stdio: ['ignore', 'pipe', 'pipe'],
  })
  const url = await listeningUrl(child, 'http', 'talvane-server')
  const call = async (method, path, body, token) => {
    const headers = {}
    if (body !== undefined) headers['content-type'] = 'application/json'
    if (token) headers.authorization = `Bearer ${token}`
    const response = await fetch(url + path, {
      method,
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
    })
    const text = await response.text()
    return { status: response.status, json: text ? JSON.parse(text) : null }
  }
  const signUp = async (email) => {
    const name = email.split('@')[0]
    const { status, json } = await call('POST', '/users', {
      firstName: name,
      lastName: 'Tester',
      name: `${name} Tester`,
      email,
      password: 'Corr3ct-Horse',
      location: 'GB',
    })
    if (status !== 201) throw new Error(`sign-up failed: ${JSON.stringify(json)}`)
    return { id: json.data.id, email, token: json.data.auth.accessToken }
  }
  const documentToken = async (account, documentName) => {
    const { status, json } = await call('POST', '/self/documents/token', { documentName }, account.token)
    if (status !== 200) throw new Error(`token refused with ${status}`)
    return json.data.token
  }
  const stop = async () => {
    if (child.exitCode === null) {
      const exited = new Promise((resolve) => child.once('exit', resolve))
      child.kill('SIGTERM')
      await exited
    }
    await rm(dataDir, { recursive: true, force: true })
  }
  return { url, dataDir, call, signUp, documentToken, stop }
}
