// The collaboration server: Hocuspocus on loopback, documents in SQLite in the local
// server's data folder, each connection admitted by a token the local server signed.
import { closeSync, openSync } from 'node:fs'
import { join } from 'node:path'
import { Server } from '@hocuspocus/server'
import { SQLite } from '@hocuspocus/extension-sqlite'
import { checkDocumentToken, readSigningKey } from './documentTokens.mjs'

export const databaseFile = 'collab.sqlite3'

/** Starts listening; resolves to { port, url, stop }. Port 0 picks a free one. */
export async function startCollabServer({ dataDir, port = 0, log = () => {} }) {
  const key = readSigningKey(dataDir)
  const database = join(dataDir, databaseFile)
  // The notes are the user's own: the file is theirs alone, like the server's database.
  closeSync(openSync(database, 'a', 0o600))

  const server = new Server({
    name: 'talvane-collab',
    address: '127.0.0.1',
    port,
    quiet: true,
    stopOnSignals: false,
    extensions: [new SQLite({ database })],
    async onAuthenticate({ token, documentName, connectionConfig }) {
      try {
        const grant = checkDocumentToken(key, token, documentName)
        connectionConfig.readOnly = grant.right !== 'write'
        return { userId: grant.userId }
      } catch (error) {
        log(`refused a connection to a document: ${error.reason ?? error.message}`)
        throw error
      }
    },
  })
  await server.listen()
  const actualPort = server.address.port
  return {
    port: actualPort,
    url: `ws://127.0.0.1:${actualPort}`,
    // Closing flushes every document still waiting to be stored.
    stop: () => server.destroy(),
  }
}
