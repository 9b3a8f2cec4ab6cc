import { installFakeHostBridge, type FakeHostBridge } from '../../core/host/testing/fakeHostBridge'
import { setLogThreshold } from '../../core/logger'
import type { ChunkHandler, ChunkRecorder, ChunkRecorderState } from '../recorder/chunkRecorder'
import { createRecorderEngine } from '../engine/recorderEngine'
import { closeRequestedEvent, holdCloseWhileRecording, stopRecordingsAndClose } from './closeWhileRecording'

beforeAll(() => setLogThreshold('silent'))

/** A recorder that hands over one last chunk when stopped, as the real ones do. */
function recorderHandingOver(onChunk: ChunkHandler): ChunkRecorder {
  let state: ChunkRecorderState = 'recording'
  return {
    get state() {
      return state
    },
    mimeType: 'audio/webm',
    failure: null,
    pause: () => void (state = 'paused'),
    resume: () => void (state = 'recording'),
    async stop() {
      await onChunk(new Blob(['last']), 0)
      state = 'inactive'
    },
    recordedMs: () => 1000,
    onStateChange: () => () => {},
  }
}

let bridge: FakeHostBridge
beforeEach(() => (bridge = installFakeHostBridge()))
afterEach(() => bridge.uninstall())

const listening = () =>
  bridge.calls.filter((call) => call.command === 'plugin:event|listen' && call.args?.event === closeRequestedEvent)
    .length -
  bridge.calls.filter((call) => call.command === 'plugin:event|unlisten' && call.args?.event === closeRequestedEvent)
    .length

describe('closing the window on a live recording', () => {
  it('holds the close only while a recording is live, asks, and on Close stops it before the window goes', async () => {
    const cached: string[] = []
    const engine = createRecorderEngine({ reports: { onChunk: (index) => void cached.push(`chunk ${index}`) } })
    const asked = vi.fn()
    const stop = holdCloseWhileRecording(asked)
    await vi.waitFor(() => expect(listening()).toBe(0))

    await engine.start(async (onChunk) => recorderHandingOver(onChunk))
    await vi.waitFor(() => expect(listening()).toBe(1))
    bridge.raise(closeRequestedEvent, {})
    expect(asked).toHaveBeenCalledTimes(1)
    // Asked and not answered: the window stays.
    expect(bridge.calls.some((call) => call.command.startsWith('plugin:window|'))).toBe(false)

    await stopRecordingsAndClose('main', stop)
    expect(cached).toEqual(['chunk 0'])
    expect(engine.recorder?.state).toBe('inactive')
    // The close goes through once nothing holds it back any more.
    expect(listening()).toBe(0)
    expect(bridge.calls.at(-1)).toEqual({ command: 'plugin:window|close', args: { label: 'main' } })
    engine.reset()
  })
})
