import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { holdAnswers } from '../../test/heldAnswers'
import { callAs, signInNewAccount, withLocalServer, type LocalServer, type TestAccount } from '../../test/localServer'

type Prefetch = typeof import('./sessionPrefetch')

// Near the real time: the local server's tokens expire in real time.
const t0 = Date.now()
let prefetch: Prefetch
let warnings: unknown[]

/** A fresh window's copy of the module (it restores from session storage as it loads). */
async function loadPrefetch(baseUrl: string): Promise<Prefetch> {
  vi.resetModules()
  const logger = await import('../../core/logger')
  logger.setLogThreshold('warn')
  const http = await import('../../core/http')
  http.setApiBaseUrl(baseUrl)
  return import('./sessionPrefetch')
}

beforeEach(() => {
  warnings = []
  vi.spyOn(console, 'warn').mockImplementation((...args: unknown[]) => void warnings.push(args[2]))
  vi.spyOn(console, 'error').mockImplementation(() => {})
  vi.useFakeTimers({ toFake: ['Date'] })
  vi.setSystemTime(t0)
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
})

describe('against the local server', () => {
  let localServer: LocalServer
  withLocalServer((started) => (localServer = started))
  const server = () => localServer
  let account: TestAccount

  beforeEach(async () => {
    localStorage.clear()
    sessionStorage.clear()
    prefetch = await loadPrefetch(server().url)
    account = await signInNewAccount(server())
  })

  async function createSessions(count: number): Promise<string[]> {
    const ids: string[] = []
    for (let index = 1; index <= count; index += 1) {
      const { json } = await callAs(server(), account, 'POST', '/self/sessions', { title: `S${index}` })
      ids.push(json.data.id)
    }
    return ids
  }

  it('keeps an entry for exactly five minutes', async () => {
    const [id] = (await createSessions(1)) as [string]
    prefetch.prefetchSession(id)
    await prefetch.waitForPrefetches()
    expect(prefetch.getPrefetchedSession(id)).toMatchObject({
      sessionDetail: { id, title: 'S1' },
      transcript: [],
      audioUrl: null,
      bookmarks: [],
      fetchedAt: t0,
    })
    vi.setSystemTime(t0 + 300_000)
    expect(prefetch.getPrefetchedSession(id)).not.toBeNull()
    vi.setSystemTime(t0 + 300_001)
    expect(prefetch.getPrefetchedSession(id)).toBeNull()
    expect(JSON.parse(sessionStorage.getItem('qv-session-prefetch')!)).toEqual([])
  })

  it('prefetches the first five of a list and evicts the oldest entry for a sixth', async () => {
    const ids = await createSessions(8)
    const answers = holdAnswers()
    vi.stubGlobal('fetch', answers.fetch)
    // One at a time, so each entry has its own time.
    for (const [index, id] of ids.entries()) {
      vi.setSystemTime(t0 + index)
      prefetch.prefetchSessions([id])
      await prefetch.waitForPrefetches()
    }
    const kept = ids.filter((id) => prefetch.getPrefetchedSession(id) !== null)
    expect(kept).toEqual(ids.slice(3))

    prefetch.clearSessionPrefetch()
    const before = answers.requests.length
    prefetch.prefetchSessions(ids)
    await prefetch.waitForPrefetches()
    expect(answers.requests.length - before).toBe(5)
    expect(ids.map((id) => prefetch.getPrefetchedSession(id) !== null)).toEqual([
      true,
      true,
      true,
      true,
      true,
      false,
      false,
      false,
    ])
  })

  it('does not fetch again while a stale entry is there, until it has been read', async () => {
    const [id] = (await createSessions(1)) as [string]
    const answers = holdAnswers()
    vi.stubGlobal('fetch', answers.fetch)
    prefetch.prefetchSession(id)
    await prefetch.waitForPrefetches()
    vi.setSystemTime(t0 + 400_000)
    prefetch.prefetchSession(id)
    await prefetch.waitForPrefetches()
    expect(answers.requests).toHaveLength(1)
    expect(prefetch.getPrefetchedSession(id)).toBeNull()
    prefetch.prefetchSession(id)
    await prefetch.waitForPrefetches()
    expect(answers.requests).toHaveLength(2)
    expect(prefetch.getPrefetchedSession(id)?.fetchedAt).toBe(t0 + 400_000)
  })

  it('stores nothing from a fetch that a clear or a rename overtook', async () => {
    const [first, second] = (await createSessions(2)) as [string, string]
    const answers = holdAnswers()
    vi.stubGlobal('fetch', answers.fetch)
    const late = answers.hold((url) => url.endsWith(`/self/sessions/${first}`))
    prefetch.prefetchSession(first)
    await late.arrived
    prefetch.clearSessionPrefetch()
    late.release()
    await prefetch.waitForPrefetches()
    expect(prefetch.getPrefetchedSession(first)).toBeNull()
    expect(sessionStorage.getItem('qv-session-prefetch')).toBeNull()

    // A rename drops the entry, and a fetch still on its way would bring the old title back.
    const { updateSession } = await import('../api/sessionsApi')
    const before = answers.hold((url) => url.endsWith(`/self/sessions/${second}`))
    prefetch.prefetchSession(second)
    await before.arrived
    await updateSession({ remoteSessionId: second, title: 'Renamed' })
    before.release()
    await prefetch.waitForPrefetches()
    expect(prefetch.getPrefetchedSession(second)).toBeNull()
    prefetch.prefetchSession(second)
    await prefetch.waitForPrefetches()
    expect(prefetch.getPrefetchedSession(second)?.sessionDetail.title).toBe('Renamed')
  })
})

// The media answers (stored files, voices, bookmarks) come from subsystems the local
// server does not have yet: a small fixture answers them here.
describe('a session with media', () => {
  const base = 'http://api.test'
  const upload = {
    id: 'up-1',
    type: 'qv-desktop-recording',
    mimeType: 'audio/webm',
    status: 'completed',
    duration: 5000,
    createdAt: '2030-01-01T08:00:00Z',
  }
  const detailOf = (uploads: unknown[]) => ({
    status: 'success',
    data: {
      id: 's-1',
      userId: 'u-1',
      title: 'Lecture',
      createdAt: '2030-01-01T08:00:00Z',
      updatedAt: '2030-01-01T08:00:00Z',
      originalCreatedAt: '2030-01-01T08:00:00Z',
      uploads,
      orders: [],
    },
  })
  const word = { text: 'hello', start: 0.1, end: 0.4 }
  const bookmark = { id: 'b-1', uploadId: 'up-1', timestamp: 1200, color: 'green', updatedAt: '2030-01-01T08:30:00Z' }
  let routes: Record<string, unknown>
  let requested: string[]

  beforeEach(async () => {
    localStorage.clear()
    sessionStorage.clear()
    requested = []
    routes = {
      '/self/sessions/s-1': detailOf([upload]),
      '/self/uploads/up-1/bookmarks': { status: 'success', data: [bookmark] },
      '/self/uploads/up-1/get-presigned-url': { status: 'success', data: 'http://files.test/up-1?signature=secret' },
      '/self/uploads/up-1/voices/list': {
        status: 'success',
        data: {
          voices: [
            { voiceId: 'reader', status: 'ready' },
            { voiceId: 'default', status: 'ready' },
          ],
        },
      },
      '/self/uploads/up-1/voices/default': { status: 'success', data: { id: 'v-1', alignmentJson: [word] } },
      '/self/uploads/up-1/voices/reader': {
        status: 'success',
        data: { id: 'v-2', alignmentJson: [{ ...word, text: 'hi' }] },
      },
    }
    vi.stubGlobal('fetch', async (input: RequestInfo | URL) => {
      const path = new URL(String(input)).pathname
      requested.push(path)
      const answer = routes[path]
      if (answer === undefined) return new Response('{"message":"Not found."}', { status: 404 })
      return new Response(JSON.stringify(answer), { status: 200, headers: { 'Content-Type': 'application/json' } })
    })
    prefetch = await loadPrefetch(base)
    const tokens = await import('../../core/auth/tokens')
    await tokens.saveTokens(
      {
        accessToken: 'a',
        accessTokenExpiresAt: '2099-01-01T00:00:00Z',
        refreshToken: 'r',
        refreshTokenExpiresAt: '2099-01-01T00:00:00Z',
      },
      true,
    )
  })

  async function prefetched() {
    prefetch.prefetchSession('s-1')
    await prefetch.waitForPrefetches()
    return prefetch.getPrefetchedSession('s-1')
  }

  it('holds the default voice’s transcript, the media URL and the bookmarks', async () => {
    expect(await prefetched()).toMatchObject({
      transcript: [word],
      audioUrl: 'http://files.test/up-1?signature=secret',
      bookmarks: [{ id: 'b-1', uploadId: 'up-1', timestamp: 1200, wordIndex: null, colour: 'green' }],
    })
  })

  it.each([
    ['no default voice: the first voice', [{ voiceId: 'reader', status: 'ready' }], [{ ...word, text: 'hi' }]],
    ['a first voice still being made: no transcript', [{ voiceId: 'reader', status: 'processing' }], []],
    ['no voice at all', [], []],
  ])('takes, with %s', async (_name, voices, transcript) => {
    routes['/self/uploads/up-1/voices/list'] = { status: 'success', data: { voices } }
    expect((await prefetched())?.transcript).toEqual(transcript)
  })

  it('fills what it can when one request fails', async () => {
    delete routes['/self/uploads/up-1/get-presigned-url']
    expect(await prefetched()).toMatchObject({ audioUrl: null, transcript: [word], bookmarks: [{ id: 'b-1' }] })
  })

  it('makes no further request for a session whose only upload is a document', async () => {
    routes['/self/sessions/s-1'] = detailOf([{ ...upload, type: 'qv-document', mimeType: 'application/pdf' }])
    expect(await prefetched()).toMatchObject({ transcript: [], audioUrl: null, bookmarks: [] })
    expect(requested).toEqual(['/self/sessions/s-1'])
  })

  it('logs a failed detail request and stores nothing', async () => {
    delete routes['/self/sessions/s-1']
    expect(await prefetched()).toBeNull()
    expect(warnings).toContain('Session prefetch failed')
  })

  it('keeps the media URL out of session storage and asks for it again after a reload', async () => {
    await prefetched()
    const stored = sessionStorage.getItem('qv-session-prefetch')!
    expect(stored).not.toContain('signature')
    expect(JSON.parse(stored)[0][0]).toBe('s-1')

    routes['/self/uploads/up-1/get-presigned-url'] = {
      status: 'success',
      data: 'http://files.test/up-1?signature=fresh',
    }
    prefetch = await loadPrefetch(base)
    // Without its URL the entry is not complete: the page loads the session itself meanwhile.
    expect(prefetch.getPrefetchedSession('s-1')).toBeNull()
    requested = []
    prefetch.prefetchSession('s-1')
    await prefetch.waitForPrefetches()
    expect(requested).toEqual(['/self/uploads/up-1/get-presigned-url'])
    expect(prefetch.getPrefetchedSession('s-1')).toMatchObject({
      audioUrl: 'http://files.test/up-1?signature=fresh',
      transcript: [word],
      fetchedAt: t0,
    })
  })

  it('restores only entries younger than five minutes that match their record', async () => {
    await prefetched()
    const [[, entry]] = JSON.parse(sessionStorage.getItem('qv-session-prefetch')!)
    const document = { ...entry, sessionDetail: { ...entry.sessionDetail, uploads: [] } }
    sessionStorage.setItem(
      'qv-session-prefetch',
      JSON.stringify([
        ['fresh', { ...document, fetchedAt: t0 - 299_999 }],
        ['old', { ...document, fetchedAt: t0 - 300_000 }],
        ['broken', { ...document, sessionDetail: { ...document.sessionDetail, title: 7 } }],
      ]),
    )
    prefetch = await loadPrefetch(base)
    expect(prefetch.getPrefetchedSession('fresh')).toMatchObject({
      audioUrl: null,
      sessionDetail: { title: 'Lecture' },
    })
    expect(prefetch.getPrefetchedSession('old')).toBeNull()
    expect(prefetch.getPrefetchedSession('broken')).toBeNull()
    expect(warnings).toEqual(['Dropped a stored prefetch entry that does not match its record'])
  })

  it('starts empty from a stored value it cannot parse, with one warning', async () => {
    sessionStorage.setItem('qv-session-prefetch', '[["s-1", {')
    prefetch = await loadPrefetch(base)
    expect(prefetch.getPrefetchedSession('s-1')).toBeNull()
    expect(warnings).toEqual(['Failed to parse prefetch cache from sessionStorage'])
  })

  it('is emptied by the sign-out wipe', async () => {
    await prefetched()
    const { clearUserData } = await import('../../core/auth/wipe/clearUserData')
    clearUserData()
    expect(prefetch.getPrefetchedSession('s-1')).toBeNull()
    expect(sessionStorage.getItem('qv-session-prefetch')).toBeNull()
  })

  it('keeps the entry in memory when storage refuses it', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError')
    })
    expect((await prefetched())?.audioUrl).toBe('http://files.test/up-1?signature=secret')
    expect(warnings).toContain('Failed to persist prefetch cache to sessionStorage')
  })
})
