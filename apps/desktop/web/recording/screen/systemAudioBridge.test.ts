import { createSystemAudioBridge, configWaitMs, systemAudioBlockFrames } from './systemAudioBridge'

// The host module as the bridge sees it: commands answered by a script, events raised by the test.
const host = vi.hoisted(() => {
  type Handler = (event: { payload: unknown }) => void
  const listeners = new Map<string, Set<Handler>>()
  return {
    calls: [] as string[],
    onStart: (): void => {},
    failStart: null as string | null,
    raise(event: string, payload: unknown) {
      for (const handler of [...(listeners.get(event) ?? [])]) handler({ payload })
    },
    listening: (event: string) => listeners.get(event)?.size ?? 0,
    listeners,
  }
})
vi.mock('../../core/host', () => ({
  invoke: async (command: string) => {
    host.calls.push(command)
    if (command === 'start_system_audio') {
      if (host.failStart) throw new Error(host.failStart)
      host.onStart()
    }
    return null
  },
  listen: async (event: string, handler: (event: { payload: unknown }) => void) => {
    const set = host.listeners.get(event) ?? new Set()
    host.listeners.set(event, set)
    set.add(handler)
    return () => void set.delete(handler)
  },
}))

class FakeProcessor {
  onaudioprocess:
    ((event: { outputBuffer: { numberOfChannels: number; getChannelData(c: number): Float32Array } }) => void) | null =
    null
  constructor(readonly channels: number) {}
  connect() {}
  disconnect() {}
  /** Runs one audio callback; returns the channels it wrote. */
  pull(): Float32Array[] {
    const outputs = Array.from({ length: this.channels }, () => new Float32Array(systemAudioBlockFrames))
    this.onaudioprocess?.({ outputBuffer: { numberOfChannels: this.channels, getChannelData: (c) => outputs[c]! } })
    return outputs
  }
}
// The mix's context as the bridge sees it: it only makes nodes in it.
class FakeContext {
  state = 'running'
  processors: FakeProcessor[] = []
  destination = {}
  constructor(readonly sampleRate = 48000) {}
  get processor() {
    return this.processors.at(-1)!
  }
  createScriptProcessor(_frames: number, _inputs: number, outputs: number) {
    this.processors.push(new FakeProcessor(outputs))
    return this.processor
  }
  createAnalyser = () => ({ id: 'system-analyser', connect() {}, disconnect() {} })
  createGain = () => ({ gain: { value: 1 }, connect() {}, disconnect() {} })
  async close() {
    this.state = 'closed'
  }
}
const mixContext = (sampleRate = 48000) => new FakeContext(sampleRate) as unknown as AudioContext & FakeContext

const counting = (from: number, length: number) => Array.from({ length }, (_, i) => from + i)

beforeEach(() => {
  host.calls.length = 0
  host.listeners.clear()
  host.failStart = null
  host.onStart = () => host.raise('system-audio-config', { sampleRate: 48000, channels: 2 })
})
afterEach(() => {
  vi.useRealTimers()
})

describe('system-audio bridge', () => {
  it("with the config on time, plays the data in order through a processor of the host's format", async () => {
    const warn = vi.fn()
    const bridge = createSystemAudioBridge(warn)
    const context = mixContext()
    const source = await bridge.start(context)
    expect(source?.analyserNode).toMatchObject({ id: 'system-analyser' })
    expect(host.listening('system-audio-config')).toBe(0)
    const processor = context.processor
    expect(processor.channels).toBe(2)
    for (let at = 0; at < 2 * systemAudioBlockFrames * 2; at += 960) host.raise('system-audio-data', counting(at, 960))
    const [left, right] = processor.pull()
    expect([...left!.subarray(0, 3)]).toEqual([0, 2, 4])
    expect([...right!.subarray(0, 3)]).toEqual([1, 3, 5])
    const [nextLeft] = processor.pull()
    expect(nextLeft![0]).toBe(2 * systemAudioBlockFrames)
    expect(warn).not.toHaveBeenCalled()
    bridge.stop()
    expect(host.listening('system-audio-data')).toBe(0)
    expect(processor.onaudioprocess).toBeNull()
    // The context is the mix's: the bridge leaves it running.
    expect(context.state).toBe('running')
  })

  it("plays audio of another rate at the mix's rate: a 44.1 kHz tone keeps its pitch and its samples' order", async () => {
    host.onStart = () => host.raise('system-audio-config', { sampleRate: 44100, channels: 1 })
    const bridge = createSystemAudioBridge(vi.fn())
    const context = mixContext(48000)
    await bridge.start(context)
    const hz = 1000
    host.raise(
      'system-audio-data',
      Array.from({ length: 8820 }, (_, i) => Math.sin((2 * Math.PI * hz * i) / 44100)),
    )
    const played = [...context.processor.pull()[0]!, ...context.processor.pull()[0]!].slice(0, 8000)
    // Each output frame is the tone at its own time on the 48 kHz clock, also across the block edge.
    const worst = played.reduce(
      (error, sample, t) => Math.max(error, Math.abs(sample - Math.sin((2 * Math.PI * hz * t) / 48000))),
      0,
    )
    expect(worst).toBeLessThan(0.02)
    bridge.stop()
  })

  it('waits for a late config, and without one gives up after 5 s and stops the capture it began', async () => {
    vi.useFakeTimers()
    host.onStart = () =>
      void setTimeout(() => host.raise('system-audio-config', { sampleRate: 44100, channels: 1 }), configWaitMs - 1000)
    const late = createSystemAudioBridge(vi.fn()).start(mixContext())
    await vi.advanceTimersByTimeAsync(configWaitMs - 1000)
    expect((await late)?.analyserNode).toBeDefined()

    host.onStart = () => {}
    const warn = vi.fn()
    const never = createSystemAudioBridge(warn).start(mixContext())
    await vi.advanceTimersByTimeAsync(configWaitMs)
    expect(await never).toBeNull()
    expect(warn).toHaveBeenCalledWith(
      '[ScreenRecord] Failed to start system audio:',
      new Error('Timeout waiting for audio config'),
    )
    expect(host.calls.at(-1)).toBe('stop_system_audio')
    expect(host.listening('system-audio-config')).toBe(0)
  })

  it("a start the host refuses yields null and stops the host's capture", async () => {
    host.failStart = 'No output device available for loopback'
    const warn = vi.fn()
    expect(await createSystemAudioBridge(warn).start(mixContext())).toBeNull()
    expect(warn.mock.calls[0]?.[1]).toEqual(new Error('No output device available for loopback'))
    expect(host.calls).toEqual(['start_system_audio', 'stop_system_audio'])
  })

  it('never mixes two streams: a new start drops what the earlier one had queued', async () => {
    const bridge = createSystemAudioBridge(vi.fn())
    const context = mixContext()
    await bridge.start(context)
    const first = context.processor
    host.raise('system-audio-data', Array(systemAudioBlockFrames).fill(-1))
    host.onStart = () => host.raise('system-audio-config', { sampleRate: 48000, channels: 1 })
    await bridge.start(context)
    const second = context.processor
    expect(second).not.toBe(first)
    host.raise('system-audio-data', counting(0, systemAudioBlockFrames))
    const [only] = second.pull()
    expect(only![0]).toBe(0)
    expect(only!.every((sample) => sample >= 0)).toBe(true)
    expect(first.onaudioprocess).toBeNull()
    bridge.stop()
    bridge.stop() // again: only the host's stop once more
    expect(host.calls.filter((call) => call === 'stop_system_audio')).toHaveLength(2)
  })

  it('keeps the delay bounded when the audio callback stalls', async () => {
    const bridge = createSystemAudioBridge(vi.fn())
    const context = mixContext()
    await bridge.start(context)
    // Two seconds of stereo audio arrive while the callback does not run.
    for (let at = 0; at < 2 * 48000 * 2; at += 960) host.raise('system-audio-data', counting(at, 960))
    const [left] = context.processor.pull()
    // The first frame played is at most the jitter buffer (200 ms) behind the newest.
    const newestFrame = 2 * 48000 - 1
    expect(newestFrame - left![0]! / 2).toBeLessThanOrEqual(0.2 * 48000)
    bridge.stop()
  })
})
