// Starts the collaboration server (apps/collab) on a local server's data folder.
import { spawn } from 'node:child_process'
import { fileURLToPath } from 'node:url'

// Through a variable: Vite rewrites `new URL('…', import.meta.url)` as an asset link when unit tests load this.
const moduleUrl = import.meta.url
const program = fileURLToPath(new URL('../../../../collab/src/main.mjs', moduleUrl))

/** Resolves once it listens; `port` 0 picks a free one. Returns { url, port, stop }. */
export async function startCollabServer(dataDir, { port = 0 } = {}) {
  const child = spawn(process.execPath, [program, '--data-dir', dataDir, '--port', String(port)], {
    stdio: ['ignore', 'pipe', 'pipe'],
  })
  let log = ''
  child.stderr.on('data', (chunk) => (log += chunk))
  const url = await new Promise((resolveUrl, rejectUrl) => {
    let out = ''
    child.stdout.on('data', (chunk) => {
      out += chunk
      const match = /listening on (ws:\/\/127\.0\.0\.1:\d+)/.exec(out)
      if (match) resolveUrl(match[1])
    })
    child.once('exit', (code) => rejectUrl(new Error(`talvane-collab exited with ${code}:\n${log}`)))
  })
  const stop = async () => {
    if (child.exitCode !== null || child.signalCode !== null) return
    const exited = new Promise((resolveExit) => child.once('exit', resolveExit))
    child.kill('SIGTERM')
    await exited
  }
  return { url, port: Number(new URL(url).port), stop, log: () => log }
}
