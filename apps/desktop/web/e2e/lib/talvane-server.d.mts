// Types of talvane-server.mjs, for the unit tests that run against the real server.
export interface ApiAnswer {
  status: number
  json: any
}

export interface StartedServer {
  url: string
  port: number
  /** The server's data folder (the collaboration server reads its signing key there). */
  dataDir: string
  api: (method: string, path: string, body?: unknown) => Promise<ApiAnswer>
  stop: () => Promise<void>
  log: () => string
}

export function findNativeBuildDir(): string | null
export function serverBinary(buildDir: string): string
export function startServer(
  buildDir: string,
  options?: { port?: number; allowedOrigins?: string[]; extraArgs?: string[] },
): Promise<StartedServer>
export function latestLink(server: StartedServer, to: string, kind?: string): Promise<string | null>
export function setAccountRole(server: StartedServer, email: string, role: string): Promise<void>
export function setOrderStatus(server: StartedServer, orderId: string, status: string): Promise<void>
export function signUpAccount(
  server: StartedServer,
  account: { firstName: string; lastName: string; email: string; password: string },
): Promise<string>
