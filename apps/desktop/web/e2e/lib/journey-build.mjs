// The one production build of the front end that every journey shows, and the ways a journey
// points it at its own servers at run time: the desktop host from its environment
// (createHostSandbox's `serverUrl`), a browser page from a script that runs before the page's
// modules and defines what the host defines.
import { existsSync } from 'node:fs'
import { join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'

const webDir = fileURLToPath(new URL('../../', import.meta.url))

/** The built front end: the folder the journey was given (as e2e/run.mjs gives it), else dist. */
export function sharedFrontEnd() {
  const candidates = [process.argv[2], process.env.E2E_BUILD_DIR, join(webDir, 'dist')]
  for (const candidate of candidates) {
    if (candidate && existsSync(join(resolve(webDir, candidate), 'index.html'))) return resolve(webDir, candidate)
  }
  throw new Error(`no built front end (index.html) in ${candidates.filter(Boolean).join(', ')}: run npm run build`)
}

/** Every page of the browser context talks to these servers (the API and live captions, collaboration when given). */
export async function pointAtServers(context, apiBaseUrl, collabServerUrl) {
  const addresses = JSON.stringify({ apiBaseUrl, ...(collabServerUrl ? { collabServerUrl } : {}) })
  await context.addInitScript(
    `Object.defineProperty(window, '__TALVANE_SERVERS__', { value: Object.freeze(${addresses}), enumerable: false })`,
  )
}
