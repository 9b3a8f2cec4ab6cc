import { act, renderHook } from '@testing-library/react'
import { toast } from 'sonner'
import { setLogThreshold } from '../core/logger'
import type { ScribeConfig, ScribeEvent } from './scribeTypes'
import { useLiveCaptioning } from './useLiveCaptioning'

const clients = vi.hoisted(() => ({
  made: [] as { config: ScribeConfig; emit: (event: ScribeEvent) => void; deviceId?: string; stopped: number }[],
  failStart: false,
}))
vi.mock('./RealtimeScribe', () => ({
  RealtimeScribe: class {
    record: (typeof clients.made)[number]
    constructor(config: ScribeConfig, onEvent: (event: ScribeEvent) => void) {
      this.record = { config, emit: onEvent, stopped: 0 }
      clients.made.push(this.record)
    }
    async start(deviceId?: string) {
      this.record.deviceId = deviceId
      if (clients.failStart) throw new Error('NotAllowedError')
    }
    stop() {
      this.record.stopped += 1
    }
  },
}))
vi.mock('sonner', () => ({ toast: { error: vi.fn(), info: vi.fn() } }))

beforeAll(() => setLogThreshold('silent'))
beforeEach(() => {
  clients.made = []
  clients.failStart = false
  vi.mocked(toast.error).mockClear()
  vi.mocked(toast.info).mockClear()
})

type Args = Parameters<typeof useLiveCaptioning>

function setup(
  initial: Partial<{ state: string; getToken: Args[2]; onCommit: Args[3]; language: string; elapsed: Args[5] }> = {},
) {
  const props = { state: 'recording', getToken: async () => 'tok', ...initial }
  return renderHook(
    (p: typeof props) => useLiveCaptioning(p.state, 'mic-2', p.getToken, p.onCommit, p.language, p.elapsed),
    { initialProps: props },
  )
}

async function startSession(hook: ReturnType<typeof setup>) {
  let result = false
  await act(async () => {
    result = await hook.result.current.toggleLiveCaption()
  })
  return result
}

const emit = (event: ScribeEvent, client = clients.made.at(-1)!) => act(() => client.emit(event))

describe('live captioning', () => {
  it('without a token getter nothing starts', async () => {
    const hook = setup({ getToken: undefined })
    expect(await startSession(hook)).toBe(false)
    expect(hook.result.current.liveCaptionConnecting).toBe(false)
    expect(clients.made).toHaveLength(0)
  })

  it('a session: connecting, live, partial then committed blocks stamped with the latest elapsed time, tags while live', async () => {
    const onCommit = vi.fn()
    let seconds = 3
    const hook = setup({ onCommit, elapsed: () => seconds })
    expect(await startSession(hook)).toBe(true)
    expect(clients.made[0]).toMatchObject({
      config: { token: 'tok', commitStrategy: 'vad', vadSilenceThresholdSeconds: 1.5 },
      deviceId: 'mic-2',
    })
    expect(clients.made[0]!.config).not.toHaveProperty('languageCode')
    expect(hook.result.current.liveCaptionConnecting).toBe(true)
    act(() => hook.result.current.insertCaptionerTag('[music]'))
    expect(onCommit).not.toHaveBeenCalled()

    emit({ type: 'session_started', sessionId: 's' })
    expect(hook.result.current).toMatchObject({ liveCaptionActive: true, liveCaptionConnecting: false })
    emit({ type: 'partial', text: 'the stu' })
    expect(hook.result.current.captionPartial).toBe('the stu')
    seconds = 7
    emit({ type: 'committed', text: 'the students', words: [], languageCode: 'en' })
    act(() => hook.result.current.insertCaptionerTag('[inaudible]'))
    emit({ type: 'committed', text: '', words: [], languageCode: null })
    expect(hook.result.current.captionPartial).toBe('')
    expect(hook.result.current.captionBlocks).toEqual([
      { text: 'the students', elapsedSeconds: 7 },
      { text: '[inaudible]', elapsedSeconds: 7, isTag: true },
      { text: '', elapsedSeconds: 7 },
    ])
    expect(onCommit.mock.calls.map(([block]) => block)).toEqual(hook.result.current.captionBlocks)
  })

  it('the language is sent when one is chosen; without a getter blocks carry no time', async () => {
    const hook = setup({ language: 'fr' })
    await startSession(hook)
    expect(clients.made[0]!.config.languageCode).toBe('fr')
    emit({ type: 'session_started', sessionId: 's' })
    emit({ type: 'committed', text: 'bonjour', words: [], languageCode: 'fr' })
    expect(hook.result.current.captionBlocks).toEqual([{ text: 'bonjour' }])
  })

  it('two quick presses start one session and stop it', async () => {
    let release: (token: string) => void = () => {}
    const hook = setup({ getToken: () => new Promise<string>((resolve) => (release = resolve)) })
    let first: Promise<boolean> = Promise.resolve(false)
    act(() => {
      first = hook.result.current.toggleLiveCaption()
    })
    await act(async () => {
      expect(await hook.result.current.toggleLiveCaption()).toBe(true)
    })
    await act(async () => {
      release('late')
      expect(await first).toBe(false)
    })
    expect(clients.made).toHaveLength(0)
    expect(hook.result.current).toMatchObject({ liveCaptionActive: false, liveCaptionConnecting: false })
    expect(toast.error).not.toHaveBeenCalled()
  })

  it('a pause ends the session; resuming leaves it off; the next start has a new token and appends', async () => {
    let tokens = 0
    const hook = setup({ getToken: async () => `tok-${++tokens}` })
    await startSession(hook)
    emit({ type: 'session_started', sessionId: 'a' })
    emit({ type: 'committed', text: 'one', words: [], languageCode: null })
    emit({ type: 'partial', text: 'tw' })
    hook.rerender({ state: 'paused', getToken: async () => `tok-${++tokens}` })
    expect(clients.made[0]!.stopped).toBe(1)
    expect(hook.result.current).toMatchObject({ liveCaptionActive: false, captionPartial: '' })
    hook.rerender({ state: 'recording', getToken: async () => `tok-${++tokens}` })
    expect(clients.made).toHaveLength(1)
    await startSession(hook)
    expect(clients.made[1]!.config.token).toBe('tok-2')
    emit({ type: 'session_started', sessionId: 'b' })
    emit({ type: 'committed', text: 'two', words: [], languageCode: null })
    expect(hook.result.current.captionBlocks.map((block) => block.text)).toEqual(['one', 'two'])
  })

  it('a session still connecting at a pause is stopped once it starts', async () => {
    const hook = setup()
    await startSession(hook)
    hook.rerender({ state: 'paused', getToken: async () => 'tok' })
    expect(clients.made[0]!.stopped).toBe(0)
    emit({ type: 'session_started', sessionId: 's' })
    expect(clients.made[0]!.stopped).toBe(1)
    expect(hook.result.current.liveCaptionActive).toBe(false)
  })

  it('an error keeps the blocks and the last partial line and names the message', async () => {
    const hook = setup()
    await startSession(hook)
    emit({ type: 'session_started', sessionId: 's' })
    emit({ type: 'committed', text: 'kept', words: [], languageCode: null })
    emit({ type: 'partial', text: 'half' })
    emit({ type: 'error', message: 'WebSocket connection error' })
    expect(toast.error).toHaveBeenCalledWith('Live captioning: WebSocket connection error')
    expect(hook.result.current).toMatchObject({
      liveCaptionActive: false,
      liveCaptionConnecting: false,
      captionPartial: 'half',
    })
    expect(hook.result.current.captionBlocks).toEqual([{ text: 'kept' }])
    expect(clients.made[0]!.stopped).toBe(1)
    act(() => hook.result.current.insertCaptionerTag('[music]'))
    expect(hook.result.current.captionBlocks).toHaveLength(1)
  })

  it('a normal close by the service is no longer live and says captions stopped', async () => {
    const hook = setup()
    await startSession(hook)
    emit({ type: 'session_started', sessionId: 's' })
    emit({ type: 'closed' })
    expect(hook.result.current.liveCaptionActive).toBe(false)
    expect(toast.info).toHaveBeenCalledWith('Live captions stopped')
    expect(clients.made[0]!.stopped).toBe(1)
  })

  it.each([
    ['the token call', () => Promise.reject(new Error('API error 500')), false],
    ['the microphone', async () => 'tok', true],
  ])('a start whose %s fails says so and goes back to idle', async (_what, getToken, failStart) => {
    clients.failStart = failStart
    const hook = setup({ getToken })
    expect(await startSession(hook)).toBe(false)
    expect(toast.error).toHaveBeenCalledWith('Failed to start live captioning')
    expect(hook.result.current.liveCaptionConnecting).toBe(false)
    if (failStart) expect(clients.made[0]!.stopped).toBe(1)
  })

  it('leaving the screen stops the client', async () => {
    const hook = setup()
    await startSession(hook)
    hook.unmount()
    expect(clients.made[0]!.stopped).toBe(1)
  })
})
