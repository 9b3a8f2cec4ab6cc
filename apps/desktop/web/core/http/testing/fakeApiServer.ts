// A fetch that answers like the local API server: bearer tokens that it issued, a rotating
// refresh token on "/login/refresh", enveloped JSON answers and plain error bodies.

export const fakeApiBaseUrl = 'http://api.test'

export interface FakeRequest {
  method: string
  path: string
  authorization: string | null
  body: string | null
}

export interface FakeApiServer {
  fetch: typeof fetch
  readonly requests: FakeRequest[]
  /** Every access and refresh token handed out, to look for in log output. */
  readonly issuedTokens: string[]
  /** Issues a fresh pair, as a sign-in would; the tokens to store. */
  signIn(): { accessToken: string; accessTokenExpiresAt: string; refreshToken: string; refreshTokenExpiresAt: string }
  /** Rejects every access token issued so far, as when they expire on the server. */
  expireAccessTokens(): void
  /** Makes "/login/refresh" answer 401. */
  refuseRefresh: boolean
  /** Makes "/login/refresh" answer 200 with a body that is not the tokens. */
  garbleRefresh: boolean
  /** Holds 401 answers back until this many are waiting, so that they arrive together. */
  holdUnauthorisedUntil: number
  /** Holds "/login/refresh" until released; `arrived` settles when the refresh comes in. */
  holdRefresh(): { arrived: Promise<void>; release: () => void }
  refreshCount(): number
  /** The body "/self/stream" answers with. */
  streamAnswer: ReadableStream<Uint8Array> | null
}

const future = '2099-01-01T00:00:00.000Z'

function json(status: number, value: unknown): Response {
  return new Response(JSON.stringify(value), { status, headers: { 'Content-Type': 'application/json' } })
}

export function createFakeApiServer(): FakeApiServer {
  const validAccess = new Set<string>()
  let currentRefresh: string | null = null
  let issued = 0
  let waitingUnauthorised: (() => void)[] = []
  let refreshGate: Promise<void> | null = null
  let refreshArrived: (() => void) | null = null

  function issue() {
    issued += 1
    const pair = {
      accessToken: `access-token-${issued}-${Math.random().toString(36).slice(2)}`,
      accessTokenExpiresAt: future,
      refreshToken: `refresh-token-${issued}-${Math.random().toString(36).slice(2)}`,
      refreshTokenExpiresAt: future,
    }
    validAccess.add(pair.accessToken)
    server.issuedTokens.push(pair.accessToken, pair.refreshToken)
    currentRefresh = pair.refreshToken
    return pair
  }

  async function unauthorised(): Promise<Response> {
    if (server.holdUnauthorisedUntil > 1) {
      const released = new Promise<void>((resolve) => waitingUnauthorised.push(resolve))
      if (waitingUnauthorised.length >= server.holdUnauthorisedUntil) {
        const waiting = waitingUnauthorised
        waitingUnauthorised = []
        server.holdUnauthorisedUntil = 0
        waiting.forEach((release) => release())
      }
      await released
    }
    return json(401, { message: 'Unauthorised' })
  }

  function bearer(request: FakeRequest): string | null {
    const match = /^Bearer (.+)$/.exec(request.authorization ?? '')
    return match?.[1] ?? null
  }

  async function answer(request: FakeRequest): Promise<Response> {
    if (request.method === 'POST' && request.path === '/login/refresh') {
      refreshArrived?.()
      if (refreshGate) await refreshGate
      const sent = (JSON.parse(request.body ?? '{}') as { refreshToken?: string }).refreshToken
      if (server.refuseRefresh || sent !== currentRefresh) return json(401, { message: 'Invalid refresh token' })
      if (server.garbleRefresh) return json(200, { status: 'success', data: {} })
      return json(200, issue())
    }
    if (request.path === '/public/ping') return json(200, { status: 'success', data: 'pong' })
    if (request.path === '/public/unauthorised') return json(401, { message: 'No' })
    if (request.path === '/self/always-unauthorised') return unauthorised()
    const token = bearer(request)
    if (token === null || !validAccess.has(token)) return unauthorised()
    switch (request.path) {
      case '/self/things':
        return json(200, { status: 'success', data: { id: 'thing-1', extra: true } })
      case '/self/nothing':
        return new Response(null, { status: 204 })
      case '/self/broken':
        return new Response('<html><body>Bad gateway</body></html>', { status: 502 })
      case '/self/echo-token':
        return json(400, { message: `token ${token} refused`, error: token })
      case '/self/stream':
        return new Response(server.streamAnswer, { status: 200, headers: { 'Content-Type': 'text/plain' } })
      case '/self/blob':
        return new Response(new TextEncoder().encode('%PDF-1.7'), {
          status: 200,
          headers: { 'Content-Type': 'application/pdf' },
        })
      default:
        return json(404, { message: 'Not found' })
    }
  }

  const server: FakeApiServer = {
    requests: [],
    issuedTokens: [],
    refuseRefresh: false,
    garbleRefresh: false,
    holdUnauthorisedUntil: 0,
    streamAnswer: null,
    fetch: async (input, init) => {
      const url = new URL(String(input))
      if (url.origin !== fakeApiBaseUrl) throw new TypeError('Failed to fetch')
      const headers = new Headers(init?.headers)
      const body = typeof init?.body === 'string' ? init.body : null
      const request = {
        method: init?.method ?? 'GET',
        path: url.pathname + url.search,
        authorization: headers.get('Authorization'),
        body,
      }
      server.requests.push(request)
      return answer(request)
    },
    signIn: issue,
    expireAccessTokens: () => validAccess.clear(),
    holdRefresh() {
      let release = () => {}
      refreshGate = new Promise<void>((resolve) => {
        release = () => {
          refreshGate = null
          resolve()
        }
      })
      const arrived = new Promise<void>((resolve) => {
        refreshArrived = () => {
          refreshArrived = null
          resolve()
        }
      })
      return { arrived, release }
    },
    refreshCount: () => server.requests.filter((request) => request.path === '/login/refresh').length,
  }
  return server
}
