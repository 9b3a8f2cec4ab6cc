// Types of collab-server.mjs, for the unit tests that run against the real collaboration server.
export interface StartedCollabServer {
  url: string
  port: number
  stop: () => Promise<void>
  log: () => string
}

export function startCollabServer(dataDir: string, options?: { port?: number }): Promise<StartedCollabServer>
