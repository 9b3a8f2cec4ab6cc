import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createFakeApiServer, fakeApiBaseUrl, type FakeApiServer } from './testing/fakeApiServer'

type Http = typeof import('./index')

let server: FakeApiServer
let http: Http
let push: (bytes: Uint8Array) => void
let end: () => void

// Lets the reader take everything that has been pushed.
const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0))

beforeEach(async () => {
  vi.resetModules()
  localStorage.clear()
  sessionStorage.clear()
  http = await import('./index')
  const tokens = await import('../auth/tokens')
  server = createFakeApiServer()
  vi.stubGlobal('fetch', server.fetch)
  http.setApiBaseUrl(fakeApiBaseUrl)
  await tokens.saveTokens(server.signIn(), true)
  server.streamAnswer = new ReadableStream<Uint8Array>({
    start(controller) {
      push = (bytes) => controller.enqueue(bytes)
      end = () => controller.close()
    },
  })
})

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

const encode = (text: string) => new TextEncoder().encode(text)

describe('apiStream', () => {
  it('reports an answer that arrives in one chunk once', async () => {
    const progress = vi.fn()
    const done = http.apiStream('/self/stream', { text: 'x' }, progress)
    push(encode('Hello world'))
    end()
    await expect(done).resolves.toBe('Hello world')
    expect(progress.mock.calls).toEqual([['Hello world']])
    expect(server.requests[0]).toMatchObject({ method: 'POST', body: '{"text":"x"}' })
  })

  it('reports at most every 150 ms and once more at the end', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(0)
    const progress = vi.fn()
    const done = http.apiStream('/self/stream', {}, progress)
    await settle()
    for (let chunk = 0; chunk <= 10; chunk += 1) {
      vi.setSystemTime(chunk * 50)
      push(encode(String(chunk % 10)))
      await settle()
    }
    end()
    await expect(done).resolves.toBe('01234567890')
    // Chunks at 0, 150, 300 and 450 ms qualify; the last one (500 ms) is reported at the end.
    expect(progress.mock.calls).toEqual([['0'], ['0123'], ['0123456'], ['0123456789'], ['01234567890']])
  })

  it('holds back a character split across chunks until it is complete', async () => {
    const progress = vi.fn()
    const done = http.apiStream('/self/stream', {}, progress)
    const bytes = encode('café')
    push(bytes.slice(0, 4))
    await settle()
    push(bytes.slice(4))
    end()
    await expect(done).resolves.toBe('café')
    expect(progress.mock.calls[0]).toEqual(['caf'])
    expect(progress.mock.calls.at(-1)).toEqual(['café'])
  })
})
