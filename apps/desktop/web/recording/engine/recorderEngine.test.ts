import { setLogThreshold } from '../../core/logger'
import type { ChunkHandler, ChunkRecorder, ChunkRecorderState } from '../recorder/chunkRecorder'
import { createRecordingClock } from '../recorder/recordingClock'
import {
  createRecorderEngine,
  engineOf,
  liveRecordingEngines,
  type EngineReports,
  type OpenRecorder,
  type StartOutcome,
} from './recorderEngine'

beforeAll(() => setLogThreshold('silent'))
const text = async (blob: Blob) => new TextDecoder().decode(await blob.arrayBuffer())
beforeEach(() => vi.useFakeTimers())
afterEach(() => vi.useRealTimers())

/** A recorder with the real recording clock on the fake timers; `chunk` hands out one chunk. */
function fakeRecorder(onChunk: ChunkHandler) {
  const clock = createRecordingClock(() => Date.now())
  const listeners = new Set<(state: ChunkRecorderState) => void>()
  let state: ChunkRecorderState = 'recording'
  let index = 0
  let failure: Error | null = null
  clock.run()
  const enter = (next: ChunkRecorderState) => {
    state = next
    for (const listener of [...listeners]) listener(next)
  }
  const chunk = async () => {
    if (state === 'inactive') return
    try {
      await onChunk(new Blob([`chunk ${index}`], { type: 'audio/webm' }), index++)
    } catch (error) {
      failure = error as Error
      clock.hold()
      enter('inactive')
    }
  }
  const recorder: ChunkRecorder = {
    get state() {
      return state
    },
    mimeType: 'audio/webm;codecs=opus',
    get failure() {
      return failure
    },
    pause() {
      clock.hold()
      enter('paused')
    },
    resume() {
      clock.run()
      enter('recording')
    },
    async stop() {
      if (state === 'inactive') return
      clock.hold()
      await chunk()
      enter('inactive')
    },
    recordedMs: () => clock.elapsedMs(),
    onStateChange(listener) {
      listeners.add(listener)
      return () => void listeners.delete(listener)
    },
  }
  return { recorder, chunk, enter }
}

type Step =
  | 'pause'
  | 'resume'
  | 'toggle'
  | 'chunk'
  | 'lose-microphone'
  | 'recorder-fails'
  | 'paused-from-indicator'
  | 'resumed-from-indicator'
  | 'discard'
  | 'finalise'
  | { wait: number }

async function run(steps: Step[], reports: EngineReports = {}, limits = { maxSeconds: 60, warningSeconds: 50 }) {
  const log: string[] = []
  const engine = createRecorderEngine({
    ...limits,
    reports: {
      ...reports,
      onHalted: (reason) => log.push(`halted ${reason}`),
      onLimit: (limit) => log.push(`limit ${limit}`),
      onStopped: () => log.push('stopped'),
    },
  })
  const track = new EventTarget() as MediaStreamTrack
  let fake: ReturnType<typeof fakeRecorder> | undefined
  expect(
    await engine.start(async (onChunk) => {
      fake = fakeRecorder(onChunk)
      return fake.recorder
    }),
  ).toBe('started')
  engine.haltWhenEnded(track, 'microphone-lost')
  const recorder = fake!
  for (const step of steps) {
    if (typeof step === 'object') await vi.advanceTimersByTimeAsync(step.wait)
    else if (step === 'chunk') await recorder.chunk()
    else if (step === 'lose-microphone') track.dispatchEvent(new Event('ended'))
    else if (step === 'recorder-fails') recorder.enter('inactive')
    else if (step === 'paused-from-indicator') recorder.recorder.pause()
    else if (step === 'resumed-from-indicator') recorder.recorder.resume()
    else if (step === 'discard') await engine.discard()
    else if (step === 'finalise') log.push(`file ${(await engine.finalise()).durationMs} ms`)
    else engine[step]()
    await vi.advanceTimersByTimeAsync(0)
  }
  const { state, elapsedSeconds, halted, limitReached } = engine.snapshot()
  return { engine, log, state, elapsedSeconds, halted, limitReached }
}

describe('the recorder engine', () => {
  it.each<[string, Step[], { state: string; elapsedSeconds: number; halted: string | null; log: string[] }]>([
    [
      'records and counts seconds by the clock',
      [{ wait: 3_400 }],
      { state: 'recording', elapsedSeconds: 3, halted: null, log: [] },
    ],
    [
      'leaves paused time out, however often it pauses',
      [
        { wait: 700 },
        'pause',
        { wait: 5_000 },
        'resume',
        { wait: 700 },
        'toggle',
        { wait: 5_000 },
        'toggle',
        { wait: 700 },
      ],
      { state: 'recording', elapsedSeconds: 2, halted: null, log: [] },
    ],
    [
      'follows a pause and resume from the indicator of a parked recording',
      [{ wait: 2_000 }, 'paused-from-indicator', { wait: 9_000 }, 'resumed-from-indicator', { wait: 1_500 }],
      { state: 'recording', elapsedSeconds: 3, halted: null, log: [] },
    ],
    [
      'a lost microphone stops the recorder and keeps the recording, paused, never resumed',
      [{ wait: 4_000 }, 'lose-microphone', 'resume', { wait: 3_000 }],
      { state: 'paused', elapsedSeconds: 4, halted: 'microphone-lost', log: ['stopped', 'halted microphone-lost'] },
    ],
    [
      'a recorder that stops by itself halts the recording as stopped by itself',
      [{ wait: 2_000 }, 'recorder-fails', 'toggle'],
      {
        state: 'paused',
        elapsedSeconds: 2,
        halted: 'recorder-stopped',
        log: ['stopped', 'halted recorder-stopped'],
      },
    ],
    [
      'warns at the warning second and pauses at the limit',
      [{ wait: 65_000 }, 'resume', { wait: 5_000 }],
      { state: 'paused', elapsedSeconds: 60, halted: null, log: ['limit warning', 'limit reached', 'limit reached'] },
    ],
    [
      'counts the limit in recorded time, not wall time',
      [{ wait: 30_000 }, 'pause', { wait: 60_000 }, 'resume', { wait: 29_500 }],
      { state: 'recording', elapsedSeconds: 59, halted: null, log: ['limit warning'] },
    ],
    [
      'finalising stops the recorder and takes its duration from the clock',
      [{ wait: 1_500 }, 'pause', { wait: 1_000 }, 'resume', { wait: 250 }, 'finalise'],
      { state: 'paused', elapsedSeconds: 1, halted: null, log: ['stopped', 'file 1750 ms'] },
    ],
    [
      'discarding stops the recorder and leaves nothing held',
      [{ wait: 1_000 }, 'discard', 'toggle'],
      { state: 'idle', elapsedSeconds: 0, halted: null, log: ['stopped'] },
    ],
  ])('%s', async (_case, steps, expected) => {
    const { state, elapsedSeconds, halted, log } = await run(steps)
    expect({ state, elapsedSeconds, halted, log }).toEqual(expected)
  })

  it('keeps every chunk in order and stops handing them on after one the page refused', async () => {
    const handed: number[] = []
    const onChunk = vi.fn(async (index: number) => {
      if (index === 1) throw new Error('disk full')
      handed.push(index)
    })
    const { engine, log, halted } = await run(['chunk', 'chunk', 'chunk'], { onChunk })
    expect(handed).toEqual([0])
    // Told apart from a recorder that stopped by itself: this one is about the disk.
    expect(halted).toBe('chunk-not-kept')
    expect(log).toEqual(['stopped', 'halted chunk-not-kept'])
    vi.useRealTimers()
    // The refused chunk stays in the recording, which can still be saved whole.
    expect(await Promise.all(engine.chunks.map((chunk) => text(chunk)))).toEqual(['chunk 0', 'chunk 1'])
  })

  it('is found by its recorder while live, and lets it go once discarded', async () => {
    const { engine } = await run([{ wait: 1_000 }])
    expect(engineOf(engine.recorder!)).toBe(engine)
    expect(liveRecordingEngines()).toContain(engine)
    await engine.discard()
    expect(liveRecordingEngines()).not.toContain(engine)
  })

  it.each<[string, OpenRecorder, StartOutcome]>([
    ['the user backed out', async () => null, 'cancelled'],
    [
      'the recorder could not start',
      async () => {
        throw new Error('no encoder')
      },
      'failed',
    ],
  ])('stays idle when %s', async (_case, open, outcome) => {
    const engine = createRecorderEngine()
    expect(await engine.start(open)).toBe(outcome)
    expect(engine.snapshot()).toMatchObject({ state: 'idle', starting: false })
  })

  it('holds a recovered recording paused at its length: it cannot be resumed or started over', async () => {
    const blob = new Blob(['cached'], { type: 'audio/webm' })
    const engine = createRecorderEngine({ recovered: { blob, durationSeconds: 65 } })
    engine.toggle()
    expect(await engine.start(async () => null)).toBe('busy')
    expect(engine.snapshot()).toMatchObject({ state: 'paused', elapsedSeconds: 65 })
    const file = await engine.finalise()
    vi.useRealTimers()
    expect({ durationMs: file.durationMs, text: await text(file.audioBlob) }).toEqual({
      durationMs: 65_000,
      text: 'cached',
    })
  })
})
