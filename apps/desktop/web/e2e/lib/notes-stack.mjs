// What the note editor's journeys and bench run on: the test-only editor page, the local
// server (allowing that page's origin) and the collaboration server on its data folder.
import { rm } from 'node:fs/promises'
import { buildTestPage } from './build-gallery.mjs'
import { startCollabServer } from './collab-server.mjs'
import { serveDirectory } from './serve.mjs'
import { startServer } from './talvane-server.mjs'

export const notesPassword = 'Corr3ct-Horse'

export async function startNotesStack(nativeBuild) {
  const pageDir = await buildTestPage('notes-page')
  const site = await serveDirectory(pageDir)
  const server = await startServer(nativeBuild, { allowedOrigins: [site.url] })
  const stack = { site, server, collab: await startCollabServer(server.dataDir) }

  /** A new account, signed up through the API: { id, email, name, token }. */
  stack.signUp = async (email) => {
    const first = email.split('@')[0]
    const name = `${first} Tester`
    const { status, json } = await server.api('POST', '/users', {
      firstName: first,
      lastName: 'Tester',
      name,
      email,
      password: notesPassword,
      location: 'GB',
    })
    if (status !== 201) throw new Error(`sign-up failed: ${JSON.stringify(json)}`)
    return { id: json.data.id, email, name, token: json.data.auth.accessToken }
  }

  /** The editor page's address for an account on a room. */
  stack.pageUrl = (account, room, extra = {}) => {
    const query = new URLSearchParams({
      api: server.url,
      collab: stack.collab.url,
      room,
      email: account.email,
      password: notesPassword,
      name: account.name,
      ...extra,
    })
    return `${site.url}/?${query}`
  }

  /** Stops the collaboration server and starts it again on the same port and data. */
  stack.stopCollab = () => stack.collab.stop()
  stack.startCollabAgain = async (port) => {
    stack.collab = await startCollabServer(server.dataDir, { port })
  }

  stack.stop = async () => {
    await stack.collab.stop()
    await server.stop()
    await site.close()
    await rm(pageDir, { recursive: true, force: true })
  }
  return stack
}
