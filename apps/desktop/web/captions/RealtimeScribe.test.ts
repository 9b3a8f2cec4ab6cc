import { setLogThreshold } from '../core/logger'
import { RealtimeScribe } from './RealtimeScribe'
import type { ScribeEvent } from './scribeTypes'

const capture = vi.hoisted(() => ({ onFrame: null as ((samples: Float32Array) => void) | null, stopped: 0 }))
vi.mock('./speechCapture', () => ({
  startSpeechCapture: async (
    _stream: MediaStream,
    _rate: number,
    _frame: number,
    onFrame: (samples: Float32Array) => void,
  ) => {
    capture.onFrame = onFrame
    return { contextRate: 16000, stop: () => (capture.stopped += 1) }
  },
}))

// A socket the test opens, answers and closes; it keeps what the client sent.
class TestSocket {
  static CONNECTING = 0
  static OPEN = 1
  static CLOSING = 2
  static CLOSED = 3
  static made: TestSocket[] = []
  readyState = TestSocket.CONNECTING
  sent: string[] = []
  closedWith: [number, string] | null = null
  onopen: (() => void) | null = null
  onmessage: ((event: { data: unknown }) => void) | null = null
  onerror: (() => void) | null = null
  onclose: ((event: { code: number; reason: string }) => void) | null = null
  constructor(readonly url: string) {
    TestSocket.made.push(this)
  }
  send(text: string) {
    if (this.readyState !== TestSocket.OPEN) throw new Error('InvalidStateError')
    this.sent.push(text)
  }
  close(code: number, reason: string) {
    this.closedWith = [code, reason]
    this.readyState = TestSocket.CLOSING
  }
  open() {
    this.readyState = TestSocket.OPEN
    this.onopen?.()
  }
  receive(frame: object | string) {
    this.onmessage?.({ data: typeof frame === 'string' ? frame : JSON.stringify(frame) })
  }
  serverClose(code: number, reason = '') {
    this.readyState = TestSocket.CLOSED
    this.onclose?.({ code, reason })
  }
}

let tracksStopped = 0
let grantMicrophone: () => void = () => {}

beforeAll(() => setLogThreshold('silent'))
beforeEach(() => {
  TestSocket.made = []
  tracksStopped = 0
  capture.onFrame = null
  capture.stopped = 0
  vi.stubGlobal('WebSocket', TestSocket)
  const stream = { getTracks: () => [{ stop: () => (tracksStopped += 1) }] }
  vi.stubGlobal('navigator', {
    mediaDevices: { getUserMedia: () => new Promise((resolve) => (grantMicrophone = () => resolve(stream))) },
  })
})
afterEach(() => vi.unstubAllGlobals())

async function started(events: ScribeEvent[]) {
  const client = new RealtimeScribe({ token: 'secret-token-1' }, (event) => events.push(event), 'ws://stt.test')
  const starting = client.start()
  grantMicrophone()
  await starting
  return { client, socket: TestSocket.made[0]! }
}

const frame = () => new Float32Array(4096).fill(0.25)
const flush = () => new Promise((resolve) => setTimeout(resolve, 0))

describe('the speech-to-text client', () => {
  it('sends audio only once the session has started, and gives what the service answers', async () => {
    const events: ScribeEvent[] = []
    const { client, socket } = await started(events)
    expect(socket.url).toBe(
      'ws://stt.test/v1/speech-to-text/realtime?token=secret-token-1&include_timestamps=true&audio_format=pcm_16000&commit_strategy=vad',
    )
    socket.open()
    await flush()
    expect(client.isConnected()).toBe(true)
    capture.onFrame?.(frame())
    expect(socket.sent).toEqual([])
    socket.receive({ message_type: 'session_started', session_id: 's-1' })
    capture.onFrame?.(frame())
    expect(socket.sent).toHaveLength(1)
    expect(JSON.parse(socket.sent[0]!)).toMatchObject({ message_type: 'input_audio_chunk', sample_rate: 16000 })
    socket.receive('not json')
    socket.receive({ message_type: 'committed_transcript', text: 'hello' })
    socket.receive({ message_type: 'committed_transcript_with_timestamps', text: 'hello' })
    expect(events.map((event) => event.type)).toEqual(['session_started', 'committed'])
  })

  it('a send on a socket that closed is dropped quietly', async () => {
    const { socket } = await started([])
    socket.open()
    await flush()
    socket.receive({ message_type: 'session_started' })
    socket.readyState = TestSocket.CLOSING
    expect(() => capture.onFrame?.(frame())).not.toThrow()
    expect(socket.sent).toEqual([])
  })

  it.each([
    [1006, '', [{ type: 'error', message: 'Connection closed: 1006' }]],
    [1011, 'Recognition failed', [{ type: 'error', message: 'Connection closed: Recognition failed' }]],
    // The service ending the session normally is told too: the caller must stop showing it as live.
    [1000, 'bye', [{ type: 'closed' }]],
  ])('a close with %d %s from the service', async (code, reason, expected) => {
    const events: ScribeEvent[] = []
    const { client, socket } = await started(events)
    socket.open()
    await flush()
    socket.serverClose(code, reason)
    expect(events).toEqual(expected)
    expect(client.isConnected()).toBe(false)
  })

  it('a stop while the microphone is asked for opens no connection and releases the stream as it comes', async () => {
    const client = new RealtimeScribe({ token: 'secret-token-2' }, () => {}, 'ws://stt.test')
    const starting = client.start()
    client.stop()
    grantMicrophone()
    await starting
    expect(TestSocket.made).toHaveLength(0)
    expect(tracksStopped).toBe(1)
    client.stop()
    expect(tracksStopped).toBe(1)
  })

  it('a stop while connecting closes with 1000 "Session ended"; nothing follows', async () => {
    const events: ScribeEvent[] = []
    const { client, socket } = await started(events)
    client.stop()
    expect(socket.closedWith).toEqual([1000, 'Session ended'])
    socket.serverClose(1000)
    expect(events).toEqual([])
    expect(tracksStopped).toBe(1)
  })

  it('a stop once streaming ends the capture and the socket', async () => {
    const { client, socket } = await started([])
    socket.open()
    await flush()
    client.stop()
    expect(capture.stopped).toBe(1)
    expect(socket.closedWith).toEqual([1000, 'Session ended'])
  })

  it('a connection that cannot be made rejects without the token in the error', async () => {
    vi.stubGlobal(
      'WebSocket',
      class {
        constructor(url: string) {
          throw new SyntaxError(`The URL '${url}' is invalid.`)
        }
      },
    )
    const client = new RealtimeScribe({ token: 'secret-token-3' }, () => {}, 'ws://stt.test')
    const starting = client.start()
    grantMicrophone()
    const error = await starting.then(
      () => null,
      (reason: unknown) => reason as Error,
    )
    expect(error?.name).toBe('SyntaxError')
    expect(error?.message).not.toContain('secret-token-3')
    client.stop()
    expect(tracksStopped).toBe(1)
  })
})
