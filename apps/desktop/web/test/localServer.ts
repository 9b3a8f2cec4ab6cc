// The real local API server for unit tests: started once per test file with its own
// data folder and a free port, with helpers to make accounts and organisations.
import { findNativeBuildDir, startServer, type StartedServer } from '../e2e/lib/talvane-server.mjs'
import { saveTokens } from '../core/auth/tokens'
import { useAuthStore } from '../core/auth/store/AuthStore'
import { setApiBaseUrl } from '../core/http'
import { User } from '../core/records'

export type LocalServer = StartedServer

export interface TestAccount {
  id: string
  email: string
  firstName: string
  lastName: string
  accessToken: string
  accessTokenExpiresAt: string
  refreshToken: string
  refreshTokenExpiresAt: string
}

/** `allowedOrigins`: pages whose sockets the server accepts besides the app's own; `extraArgs`: more of its options. */
export async function startLocalServer(
  options: { allowedOrigins?: string[]; extraArgs?: string[] } = {},
): Promise<LocalServer> {
  const buildDir = findNativeBuildDir()
  if (!buildDir)
    throw new Error('No talvane-server built: run `make build` (or set TALVANE_BUILD_DIR to the CMake build folder)')
  const server = await startServer(buildDir, options)
  setApiBaseUrl(server.url)
  return server
}

let accounts = 0

/** A new account with a unique address; `name` becomes the first name, `location` its country. */
export async function createAccount(
  server: LocalServer,
  name = 'Tester',
  lastName = 'Person',
  location: 'CA' | 'GB' | 'US' | 'OTHER' = 'GB',
): Promise<TestAccount> {
  accounts += 1
  const email = `${name.toLowerCase()}.${accounts}.${Date.now()}@example.com`
  const answer = await server.api('POST', '/users', {
    firstName: name,
    lastName,
    name: `${name} ${lastName}`,
    email,
    password: 'Corr3ct-Horse',
    location,
  })
  if (answer.status !== 201) throw new Error(`sign-up failed: ${JSON.stringify(answer.json)}`)
  const data = answer.json.data
  return { id: data.id, email, firstName: name, lastName, ...data.auth }
}

/** Puts the accounts into one new organisation with the given user types. */
export async function seedOrganisation(
  server: LocalServer,
  members: [TestAccount, 'instructor' | 'student'][],
): Promise<void> {
  const answer = await server.api('POST', '/__test/organisations', {
    name: 'Test College',
    members: members.map(([account, userType]) => ({ email: account.email, userType })),
  })
  if (answer.status !== 201) throw new Error(`seeding failed: ${JSON.stringify(answer.json)}`)
}

/** Signs the window in as the account: its tokens stored, its user in the auth store. */
export async function signInAs(server: LocalServer, account: TestAccount): Promise<User> {
  setApiBaseUrl(server.url)
  await saveTokens(account, true)
  const self = await fetch(`${server.url}/self`, { headers: { Authorization: `Bearer ${account.accessToken}` } })
  const user = User.parse(((await self.json()) as { data: unknown }).data)
  useAuthStore.setState({ user, accessToken: account.accessToken, isAuthenticated: true, isInitialising: false })
  return user
}

/** A new account, signed in in this window. */
export async function signInNewAccount(server: LocalServer, name = 'Tester'): Promise<TestAccount> {
  const account = await createAccount(server, name)
  await signInAs(server, account)
  return account
}

/** A server call made as the account, outside the client under test. */
export async function callAs(server: LocalServer, account: TestAccount, method: string, path: string, body?: unknown) {
  const response = await fetch(server.url + path, {
    method,
    headers: {
      Authorization: `Bearer ${account.accessToken}`,
      ...(body === undefined ? {} : { 'Content-Type': 'application/json' }),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  })
  const text = await response.text()
  return { status: response.status, json: text ? JSON.parse(text) : null }
}

/** Starts the server before the file's tests and stops it after them; `onStarted` receives it. */
export function withLocalServer(
  onStarted: (server: LocalServer) => void,
  options: { allowedOrigins?: string[]; extraArgs?: string[] } = {},
): void {
  let started: LocalServer | undefined
  beforeAll(async () => {
    started = await startLocalServer(options)
    onStarted(started)
  })
  afterAll(async () => {
    await started?.stop()
  })
}
