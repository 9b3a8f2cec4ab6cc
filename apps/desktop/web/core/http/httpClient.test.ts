import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { z } from 'zod'
import { createFakeApiServer, fakeApiBaseUrl, type FakeApiServer } from './testing/fakeApiServer'

type Http = typeof import('./index')
type Tokens = typeof import('../auth/tokens')
type Records = typeof import('../records')

let server: FakeApiServer
let http: Http
let tokens: Tokens
let records: Records
let logLines: unknown[][]

function warnings(): unknown[] {
  return logLines.filter((line) => String(line[0]).includes('[WARN]')).map((line) => line[2])
}

async function signIn(remember = true, expiresAt?: string) {
  const pair = server.signIn()
  await tokens.saveTokens(expiresAt ? { ...pair, accessTokenExpiresAt: expiresAt } : pair, remember)
  return pair
}

function requestsTo(path: string) {
  return server.requests.filter((request) => request.path === path)
}

beforeEach(async () => {
  localStorage.clear()
  sessionStorage.clear()
  // Each test is a fresh page: its own logout epoch, refresh slot and auth-failure latch.
  vi.resetModules()
  http = await import('./index')
  tokens = await import('../auth/tokens')
  records = await import('../records')
  const logger = await import('../logger')
  logger.setLogThreshold('debug')
  logLines = []
  for (const channel of ['log', 'info', 'warn', 'error'] as const) {
    vi.spyOn(console, channel).mockImplementation((...args: unknown[]) => void logLines.push(args))
  }
  server = createFakeApiServer()
  vi.stubGlobal('fetch', server.fetch)
  http.setApiBaseUrl(fakeApiBaseUrl)
})

afterEach(() => {
  // No token may ever reach a log line, in any test.
  const written = JSON.stringify(logLines, (_, value: unknown) =>
    value instanceof Error ? `${value.name}: ${value.message}` : value,
  )
  for (const token of server.issuedTokens) expect(written).not.toContain(token)
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
})

describe('requests', () => {
  it('adds the base URL, the bearer token and a JSON body', async () => {
    const pair = await signIn()
    await http.apiJson('/self/things', { method: 'PUT', body: { location: 'GB' }, headers: { 'X-Extra': '1' } })
    expect(server.requests).toEqual([
      { method: 'PUT', path: '/self/things', authorization: `Bearer ${pair.accessToken}`, body: '{"location":"GB"}' },
    ])
  })

  it('sends an unauthenticated call without a token and never refreshes it', async () => {
    await signIn()
    const failure = await http
      .apiJson('/public/unauthorised', { authenticated: false })
      .catch((error: unknown) => error)
    expect(failure).toBeInstanceOf(http.ApiError)
    expect(server.requests).toEqual([{ method: 'GET', path: '/public/unauthorised', authorization: null, body: null }])
  })

  it('gives nothing for a 204 answer', async () => {
    await signIn()
    await expect(http.apiJson('/self/nothing')).resolves.toBeUndefined()
  })

  it('lets a network failure through unchanged, not as an ApiError', async () => {
    await signIn()
    http.setApiBaseUrl('http://unreachable.test')
    const failure = await http.apiJson('/self/things').catch((error: unknown) => error)
    expect(failure).toBeInstanceOf(TypeError)
    expect(failure).not.toBeInstanceOf(http.ApiError)
  })

  it('turns an error answer with an HTML body into an ApiError with a null body', async () => {
    await signIn()
    const failure = await http.apiJson('/self/broken').catch((error: unknown) => error)
    expect(failure).toBeInstanceOf(http.ApiError)
    expect(failure).toMatchObject({ name: 'ApiError', message: 'API error 502', status: 502, body: null })
    expect(warnings()).toContain('Failed to parse error response body as JSON')
    expect(logLines.map((line) => line[2])).toContain('GET /self/broken failed with 502')
  })

  it('keeps a JSON error body as sent', async () => {
    await signIn()
    const failure = await http.apiJson('/self/missing').catch((error: unknown) => error)
    expect(failure).toMatchObject({ status: 404, body: { message: 'Not found' } })
  })

  it('refuses a path that does not begin with a slash', async () => {
    await signIn()
    await expect(http.apiJson('@elsewhere.test/self/things')).rejects.toThrow('API path must begin with "/"')
    expect(server.requests).toEqual([])
  })

  it('reads the checked data of an enveloped answer', async () => {
    await signIn()
    await expect(http.apiData('/self/things', z.object({ id: z.string() }))).resolves.toEqual({ id: 'thing-1' })
    await expect(http.apiData('/self/things', z.object({ id: z.number() }))).rejects.toBeInstanceOf(
      records.RecordCheckError,
    )
  })
})

describe('the path builder', () => {
  it.each([
    ['a plain id', 'abc-123', '/self/uploads/abc-123/bookmarks'],
    ['an id with a slash', 'a/b', '/self/uploads/a%2Fb/bookmarks'],
    ['an id with a query', 'x?y=1#z', '/self/uploads/x%3Fy%3D1%23z/bookmarks'],
    ['an id with spaces', 'a b', '/self/uploads/a%20b/bookmarks'],
    ['a number', 42, '/self/uploads/42/bookmarks'],
  ])('encodes %s', (_, id, path) => {
    expect(http.apiPath`/self/uploads/${id}/bookmarks`).toBe(path)
  })

  it.each(['', '.', '..'])('refuses the segment %j', (id) => {
    expect(() => http.apiPath`/self/uploads/${id}/bookmarks`).toThrow('Invalid path segment')
  })
})

describe('token refresh', () => {
  it('five calls that all meet a 401 share one refresh and each retries once', async () => {
    await signIn()
    server.expireAccessTokens()
    server.holdUnauthorisedUntil = 5
    const answers = await Promise.all(Array.from({ length: 5 }, () => http.apiJson('/self/things')))
    expect(answers).toEqual(
      Array.from({ length: 5 }, () => ({ status: 'success', data: { id: 'thing-1', extra: true } })),
    )
    expect(server.refreshCount()).toBe(1)
    const stored = await tokens.loadTokens()
    const calls = requestsTo('/self/things')
    expect(calls).toHaveLength(10)
    expect(calls.slice(5).every((call) => call.authorization === `Bearer ${stored?.accessToken}`)).toBe(true)
  })

  it('ten calls with an expired access token make one refresh and ten requests with the new token', async () => {
    await signIn(true, '2000-01-01T00:00:00.000Z')
    await Promise.all(Array.from({ length: 10 }, () => http.apiJson('/self/things')))
    expect(server.refreshCount()).toBe(1)
    const stored = await tokens.loadTokens()
    const calls = requestsTo('/self/things')
    expect(calls).toHaveLength(10)
    expect(calls.every((call) => call.authorization === `Bearer ${stored?.accessToken}`)).toBe(true)
    expect(logLines.map((line) => line[2])).toContain('Token refreshed successfully')
  })

  it.each([
    ['in a remembered browser session', true, 'localStorage'],
    ['in a session of this tab only', false, 'sessionStorage'],
  ] as const)('keeps the refreshed tokens where they were %s', async (_, remember, storageName) => {
    await signIn(remember, '2000-01-01T00:00:00.000Z')
    await http.apiJson('/self/things')
    const stored = await tokens.loadTokens()
    const storage = storageName === 'localStorage' ? localStorage : sessionStorage
    const other = storageName === 'localStorage' ? sessionStorage : localStorage
    expect(storage.getItem('accessToken')).toBe(stored?.accessToken)
    expect(other.getItem('accessToken')).toBeNull()
  })

  it('a failed refresh signs out once however many calls failed', async () => {
    const signedOut = vi.fn()
    http.onAuthFailure(signedOut)
    await signIn()
    server.expireAccessTokens()
    server.refuseRefresh = true
    server.holdUnauthorisedUntil = 5
    const failures = await Promise.all(
      Array.from({ length: 5 }, () => http.apiJson('/self/things').catch((error: unknown) => error)),
    )
    expect(failures.every((failure) => failure instanceof http.ApiError && failure.status === 401)).toBe(true)
    expect(server.refreshCount()).toBe(1)
    expect(signedOut).toHaveBeenCalledTimes(1)
    expect(await tokens.loadTokens()).toBeNull()
    expect(
      warnings().filter((line) => line === 'Authenticated request rejected after refresh; forcing logout'),
    ).toHaveLength(1)
    expect(
      warnings().filter((line) => line === 'Ignoring a 401 from a request issued before the session ended'),
    ).toHaveLength(4)
    expect(warnings()).toContain('Silent token refresh failed')
  })

  it('a retry that meets a 401 again signs out once', async () => {
    const signedOut = vi.fn()
    http.onAuthFailure(signedOut)
    await signIn()
    const failure = await http.apiJson('/self/always-unauthorised').catch((error: unknown) => error)
    expect(failure).toMatchObject({ status: 401 })
    expect(requestsTo('/self/always-unauthorised')).toHaveLength(2)
    expect(signedOut).toHaveBeenCalledTimes(1)
    expect(await tokens.loadTokens()).toBeNull()
  })

  it('a refresh answer without the tokens is a failed refresh and stores nothing', async () => {
    const pair = await signIn(true, '2000-01-01T00:00:00.000Z')
    server.garbleRefresh = true
    const token = await http.refreshAccessToken()
    expect(token).toBeNull()
    expect(warnings()).toContain('Silent token refresh failed')
    expect((await tokens.loadTokens())?.refreshToken).toBe(pair.refreshToken)
  })

  it('a refresh that returns after a sign-out stores nothing and signs nobody in', async () => {
    const signedOut = vi.fn()
    http.onAuthFailure(signedOut)
    await signIn(true, '2000-01-01T00:00:00.000Z')
    const refresh = server.holdRefresh()
    const call = http.apiJson('/self/things').catch((error: unknown) => error)
    await refresh.arrived
    await tokens.clearTokens()
    refresh.release()
    expect(await call).toMatchObject({ status: 401 })
    expect(await tokens.loadTokens()).toBeNull()
    expect(localStorage.getItem('accessToken')).toBeNull()
    expect(warnings()).toContain('Discarding refreshed tokens: the session ended while the refresh was in flight')
    expect(warnings()).toContain('Ignoring a 401 from a request issued before the session ended')
    expect(signedOut).not.toHaveBeenCalled()
  })

  it('without stored tokens sends no bearer and refreshes nothing', async () => {
    await expect(http.getValidAccessToken()).resolves.toBeNull()
    await expect(http.refreshAccessToken()).resolves.toBeNull()
    expect(server.requests).toEqual([])
  })
})

describe('the auth-failure hook', () => {
  it('runs each listener once until re-armed, and survives a listener that throws', async () => {
    const calls: string[] = []
    http.onAuthFailure(() => {
      calls.push('first')
      throw new Error('boom')
    })
    const remove = http.onAuthFailure(() => calls.push('second'))
    http.notifyAuthFailure()
    http.notifyAuthFailure()
    expect(calls).toEqual(['first', 'second'])
    expect(warnings()).toEqual(['Auth-failure listener threw'])
    http.resetAuthFailure()
    remove()
    http.notifyAuthFailure()
    expect(calls).toEqual(['first', 'second', 'first'])
  })
})

describe('logs never carry tokens', () => {
  it('redacts a token in a failing path and in an error body', async () => {
    const pair = await signIn()
    await http
      .apiJson(http.apiPath`/users/u-1/revoke-auth-tokens/${pair.refreshToken}`, { method: 'PUT' })
      .catch(() => {})
    await http.apiJson('/self/echo-token').catch(() => {})
    const errorLines = logLines.filter((line) => String(line[0]).includes('[ERROR]'))
    expect(errorLines.map((line) => line[2])).toEqual([
      'PUT /users/u-1/revoke-auth-tokens/[redacted] failed with 404',
      'GET /self/echo-token failed with 400',
    ])
    expect(errorLines[1]?.[3]).toEqual({ message: 'token [redacted] refused', error: '[redacted]' })
  })
})

describe('apiPostBlob', () => {
  it('posts a file with its type and the bearer token, and receives a file', async () => {
    const pair = await signIn()
    const blob = await http.apiPostBlob('/self/blob', new Blob(['slides']), 'application/vnd.ms-powerpoint')
    expect(await blob.text()).toBe('%PDF-1.7')
    expect(requestsTo('/self/blob')[0]?.authorization).toBe(`Bearer ${pair.accessToken}`)
  })

  it('fails with ApiError and the blob error line', async () => {
    await signIn()
    const failure = await http
      .apiPostBlob('/self/broken', new Blob(['x']), 'text/plain')
      .catch((error: unknown) => error)
    expect(failure).toMatchObject({ status: 502, body: null })
    expect(warnings()).toContain('Failed to parse blob error response as JSON')
    expect(logLines.map((line) => line[2])).toContain('POST /self/broken (blob) failed with 502')
  })
})
