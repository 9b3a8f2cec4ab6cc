// Starts the local API server for a journey: a fresh data folder, test controls, fast hashing.
import { spawn } from 'node:child_process'
import { existsSync } from 'node:fs'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'

// Through a variable: Vite rewrites `new URL('…', import.meta.url)` as an asset link when unit tests load this.
const moduleUrl = import.meta.url
const repoRoot = fileURLToPath(new URL('../../../../../', moduleUrl))

/**
 * The CMake build folder holding the native programs: the journey's argument or
 * E2E_BUILD_DIR when either holds them, else TALVANE_BUILD_DIR, else <repo>/build.
 */
export function findNativeBuildDir() {
  const candidates = [
    process.argv[2],
    process.env.E2E_BUILD_DIR,
    process.env.TALVANE_BUILD_DIR,
    join(repoRoot, 'build'),
  ]
  for (const candidate of candidates) {
    if (candidate && existsSync(join(resolve(candidate), 'apps/server/talvane-server'))) return resolve(candidate)
  }
  return null
}

export function serverBinary(buildDir) {
  return join(buildDir, 'apps/server/talvane-server')
}

/**
 * Starts talvane-server; resolves once it listens. Returns { url, port, api, stop, dataDir }.
 * `extraArgs` are more of the server's options.
 */
export async function startServer(buildDir, { port = 0, allowedOrigins = [], extraArgs = [] } = {}) {
  const dataDir = await mkdtemp(join(tmpdir(), 'talvane-server-data-'))
  const args = ['--port', String(port), '--data-dir', dataDir, '--test-controls', '--fast-hashing', ...extraArgs]
  for (const origin of allowedOrigins) args.push('--allowed-origin', origin)
  const child = spawn(serverBinary(buildDir), args, { stdio: ['ignore', 'pipe', 'pipe'] })
  let log = ''
  child.stderr.on('data', (chunk) => {
    log += chunk
  })
  const url = await new Promise((resolveUrl, rejectUrl) => {
    let out = ''
    const timer = setTimeout(() => rejectUrl(new Error(`talvane-server did not start:\n${log}`)), 15_000)
    child.stdout.on('data', (chunk) => {
      out += chunk
      const match = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(out)
      if (match) {
        clearTimeout(timer)
        resolveUrl(match[1])
      }
    })
    child.once('exit', (code) => {
      clearTimeout(timer)
      rejectUrl(new Error(`talvane-server exited with ${code}:\n${log}`))
    })
  })
  const api = async (method, path, body) => {
    const response = await fetch(url + path, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    })
    const text = await response.text()
    return { status: response.status, json: text ? JSON.parse(text) : null }
  }
  let stopped = false
  const stop = async () => {
    if (stopped) return
    stopped = true
    if (child.exitCode === null) {
      const exited = new Promise((resolveExit) => child.once('exit', resolveExit))
      child.kill('SIGTERM')
      await exited
    }
    await rm(dataDir, { recursive: true, force: true })
  }
  return { url, port: Number(new URL(url).port), dataDir, api, stop, log: () => log }
}

/** Creates an account in the UK and returns its access token; a refusal throws with the answer. */
export async function signUpAccount(server, { firstName, lastName, email, password }) {
  const answer = await server.api('POST', '/users', {
    firstName,
    lastName,
    name: `${firstName} ${lastName}`,
    email,
    password,
    location: 'GB',
  })
  if (answer.status !== 201)
    throw new Error(`sign-up of ${email} answered ${answer.status}: ${JSON.stringify(answer.json)}`)
  return answer.json.data.auth.accessToken
}

/** The sign-in link of the newest e-mail of a kind sent to an address. */
export async function latestLink(server, to, kind = 'magic-link') {
  const { json } = await server.api('GET', '/__test/outbox')
  const messages = (json?.data ?? []).filter((message) => message.to === to && message.kind === kind)
  return messages.at(-1)?.link ?? null
}

/**
 * Gives an account a role no endpoint hands out (a note-taker is "Worker"), straight in the
 * server's database; the next sign-in carries it.
 */
export async function setAccountRole(server, email, role) {
  await runSql(server, `UPDATE users SET role = ${sqlText(role)} WHERE email = ${sqlText(email)};`)
}

/** Moves an order to a status no endpoint sets (closed ones: "completed", "canceled"), in the database. */
export async function setOrderStatus(server, orderId, status) {
  await runSql(server, `UPDATE orders SET order_status = ${sqlText(status)} WHERE id = ${sqlText(orderId)};`)
}

const sqlText = (text) => `'${String(text).replaceAll("'", "''")}'`

async function runSql(server, sql) {
  const { execFile } = await import('node:child_process')
  await new Promise((resolveRun, rejectRun) =>
    execFile('sqlite3', [join(server.dataDir, 'talvane.sqlite3'), sql], (error) =>
      error ? rejectRun(error) : resolveRun(),
    ),
  )
}
